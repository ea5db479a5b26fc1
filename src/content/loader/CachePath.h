#pragma once
// Relative paths name cache files below the persistent data folder, and
// they come from outside (content records, the server, downloaded lists).
// Before any cache file is read, written or deleted, the path is checked
// here: absolute paths, "..", backslashes and NUL are refused, and the
// file must stay below the cache root.

#include <string>

namespace Vesk::Loader {

class CachePath {
 public:
  /// Why `relativePath` cannot name a file below the cache root; "" when it can.
  static std::string Problem(const std::string& relativePath);
  /// The same, against a cache root the caller has already asked for.
  static std::string Problem(const std::string& relativePath, const std::string& root);
  /// The cache root: the persistent data folder.
  static std::string Root();
};

}  // namespace Vesk::Loader
