#pragma once
// The loader extension of the UI toolkit that takes every external picture
// from the icon cache: a loader asks IconManager for its address and gives
// the picture back (one user less) when it lets go of it. A loader that is
// given a new address before the old one has arrived cancels the old
// request, so it only ever shows the last picture it was asked for.
//
// Install it for every loader of every package with
// gui::UIObjectFactory::setLoaderExtension. MyGLoader adds a loading
// indicator; this one shows none.

#include <memory>
#include <string>

#include "content/icons/LoadItem.h"
#include "platform/gui/UILoader.h"

class MyGLoaderCommom : public gui::UILoader {
 public:
  /// Shows the delivered picture, unless the loader was disposed or its address cleared meanwhile.
  void OnLoadSuccess(std::shared_ptr<gui::Texture> texture);
  /// Logs "load {url} failed: {error}" and shows the failure, unless disposed or cleared meanwhile.
  void OnLoadFail(const std::string& error);

  std::shared_ptr<LoadItem> loadItem;   // the pending request, or none

 protected:
  void loadExternal() override;                                          // cancels the pending request, asks the cache
  void freeExternal(const std::shared_ptr<gui::Texture>& texture) override;   // one user less
  void onDisposed() override;                                            // cancels the pending request, frees the picture

  virtual void onLoadFinished() {}     // a request of this loader has been answered

 private:
  void cancelRequest();

  bool m_answered = false;   // the latest request has been answered
};
