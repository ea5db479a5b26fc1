#pragma once
// A loader shows a picture or a package item given by its url. A "ui://"
// url is resolved in the loaded packages; any other url is external, and
// its loading is left to the loader extension: a subclass installed for
// every loader of every package (UIObjectFactory::setLoaderExtension) that
// overrides loadExternal/freeExternal and reports back through
// onExternalLoadSuccess / onExternalLoadFailed.
//
// How the picture sits in the loader's box is the loader's own look: a
// fill mode sizes it, the two alignments place it, and the box cuts off
// whatever reaches beyond it. Loaders stretch their picture over the box
// unless told otherwise (LoaderFill::ScaleFree), which is how every
// loader drew before it had a fill mode.

#include <memory>
#include <optional>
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

/// How a loader sizes its picture in its box.
enum class LoaderFill {
  None,               // the picture's own size
  Scale,              // as large as fits, keeping its shape
  ScaleMatchHeight,   // the box's height, keeping its shape
  ScaleMatchWidth,    // the box's width, keeping its shape
  ScaleFree,          // stretched over the whole box
  ScaleNoBorder,      // as small as covers the box, keeping its shape
};

/// "none", "scale", "scale-match-height", "scale-match-width", "scale-free", "scale-no-border"; nullopt otherwise.
std::optional<LoaderFill> parseLoaderFill(const std::string& text);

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
  HAlign align() const { return m_align; }                       // where a picture narrower than the box sits
  void setAlign(HAlign align) { m_align = align; }
  VAlign verticalAlign() const { return m_verticalAlign; }       // where a picture lower than the box sits
  void setVerticalAlign(VAlign align) { m_verticalAlign = align; }
  LoaderFill fill() const { return m_fill; }                     // how the picture is sized in the box
  void setFill(LoaderFill fill) { m_fill = fill; }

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
  HAlign m_align = HAlign::Left;
  VAlign m_verticalAlign = VAlign::Top;
  LoaderFill m_fill = LoaderFill::ScaleFree;
};

}  // namespace gui
