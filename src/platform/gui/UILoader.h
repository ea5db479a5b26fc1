#pragma once
// A loader shows a picture or a package item given by its url. A "ui://"
// url is resolved in the loaded packages; any other url is external, and
// its loading is left to the loader extension: a subclass installed for
// every loader of every package (UIObjectFactory::setLoaderExtension) that
// overrides loadExternal/freeExternal and reports back through
// onExternalLoadSuccess / onExternalLoadFailed.

#include <memory>
#include <string>

#include "platform/engine/Texture.h"
#include "platform/gui/Look.h"
#include "platform/gui/UIObject.h"

namespace gui {

/// A picture held by loaders; shared, with a count of the loaders that show it.
struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  int refCount = 0;
  std::shared_ptr<engine::Texture> native;   // the pixels, when there are any

  static std::shared_ptr<Texture> of(std::shared_ptr<engine::Texture> native) {
    auto t = std::make_shared<Texture>();
    if (native) {
      t->name = native->name;
      t->width = native->width;
      t->height = native->height;
    }
    t->native = std::move(native);
    return t;
  }
};

class UILoader : public UIObject {
 public:
  UILoader() : UIObject(ObjectKind::Loader) {}

  const std::string& url() const { return m_url; }
  void setUrl(std::string url);                    // loads the new content; "" clears it
  const std::shared_ptr<Texture>& texture() const { return m_texture; }
  void setTexture(std::shared_ptr<Texture> texture) { m_texture = std::move(texture); }
  bool loading() const { return m_loading; }
  Color tint() const { return m_tint; }                          // multiplies the picture's colours
  void setTint(Color tint) { m_tint = tint; }
  const NineGrid& grid() const { return m_grid; }
  void setGrid(const NineGrid& grid) { m_grid = grid; }

 protected:
  virtual void loadExternal();                     // default: fails at once
  virtual void freeExternal(const std::shared_ptr<Texture>& texture);   // default: nothing
  void onExternalLoadSuccess(std::shared_ptr<Texture> texture);
  void onExternalLoadFailed();
  void onDisposed() override;                      // frees the external content

 private:
  void clearContent();

  std::string m_url;
  std::shared_ptr<Texture> m_texture;
  bool m_external = false;
  bool m_loading = false;
  Color m_tint{255, 255, 255, 255};
  NineGrid m_grid;
};

}  // namespace gui
