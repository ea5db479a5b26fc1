#pragma once
// Puts a picture of the content store (a map background "mapbg/{0}.png")
// into a loader, as a task of the named queue "LoadTexture2LoaderTask", so
// the backgrounds of a map arrive one after another. Pictures are fetched
// through the resource manager (kept in its local cache), set to clamp
// and no smoothing, and kept by address for the whole run until UnloadAll.
// A failed load leaves the loader as it was, keeps nothing, and the queue
// goes on.

#include <map>
#include <memory>
#include <string>

#include "framework/tasks/ActionTask.h"
#include "platform/core/Object.h"
#include "platform/engine/Texture.h"
#include "platform/gui/UILoader.h"

class LoadTexture2LoaderTask : public ActionTask {
 public:
  LoadTexture2LoaderTask(gui::UILoader* loader, std::string url);

  /// Pictures loaded so far, by address; shared by every task.
  static inline std::map<std::string, std::shared_ptr<engine::Texture>> textures;

  void run() override;                                          // from textures, else through the resource manager
  void Do(const std::shared_ptr<engine::Texture>& texture);     // into the loader when it is still there; exits
  static void ClearTask();                                      // drops every waiting task of this kind; not a running one
  static void UnloadAll();                                      // forgets every picture, releases unused assets

  core::WeakRef<gui::UILoader> loader;   // the loader to fill
  std::string Url;                       // path in the content store

 private:
  static inline bool s_texturesReset = false;
};
