#pragma once
// IseResponse: the result of one scored recording, as the speech hub hands
// it to its callers. A Score of -1 means the recording was cancelled (too
// short, or no answer in time); otherwise it runs from 0 to 100.

#include <memory>
#include <string>

#include "platform/engine/AudioClip.h"

struct IseResponse {
  bool Result = false;                          // the answer passed
  std::string RefTxt;                           // the reference text (marked up after a device sentence reply)
  std::string ResultTxt;                        // the reference text marked up word by word (sentences), else ""
  float Score = 0;
  std::string Url;                              // the recording's path under the persistent data folder, or ""
  std::shared_ptr<engine::AudioClip> Audio;     // the recording itself (desktop), named with its relative path

  /// The clip's name when there is a clip, else Url (which may be "").
  std::string GetUrl() const;
};
