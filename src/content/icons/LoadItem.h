#pragma once
// One request for a picture of the icon cache, as IconManager::LoadIcon
// hands it back. The caller keeps it to cancel the request: clearing both
// callbacks (and giving it the highest index) leaves the download to run
// last without anybody to tell.

#include <functional>
#include <memory>
#include <string>

#include "platform/gui/UILoader.h"

/// Receives the shared picture; the cache has counted one more user of it.
using LoadCompleteCallback = std::function<void(std::shared_ptr<gui::Texture>)>;
/// Receives the reason the picture could not be had.
using LoadErrorCallback = std::function<void(const std::string&)>;

struct LoadItem {
  std::string url;                 // as the caller gave it
  LoadCompleteCallback onSuccess;
  LoadErrorCallback onFail;
  bool isRemote = false;           // the url is an http or https address
  std::string URI;                 // pool key, and the local copy's path below the persistent data folder
  bool isLocal = false;            // served from the local copy
  int index = 0;                   // the request's number; downloads go in this order
};
