#pragma once
// The app's data folder as the settings page sees it: its size, whether it
// may be emptied, and the emptying. Emptying deletes what is inside (the
// folder stays); links are removed, never followed, so a link into the
// home folder cannot take the child's files with it. An entry that cannot
// be deleted is logged and passed over. A folder that is empty as a path,
// "/", the home folder, a link, or one that holds the settings store is
// never emptied: a wrong data path must not wipe the device or the tokens.

#include <cstdint>
#include <string>

class CacheFolder {
 public:
  /// Bytes of every file under `folder` (links are not followed); 0 for a missing folder or on any error.
  static std::int64_t Measure(const std::string& folder);
  /// Why `folder` must not be emptied, or "" when it may be.
  static std::string Refusal(const std::string& folder);
  /// Deletes everything inside `folder`; each entry that cannot be deleted is logged and passed.
  static void Empty(const std::string& folder);
};
