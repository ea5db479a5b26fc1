#pragma once
// Paths made from a folder and a name or relative path that comes from
// elsewhere (a server list, a document, a caller's argument) are checked
// here before anything is read, written or deleted there, so that "..", an
// absolute part or a NUL cannot lead out of the folder.

#include <string>

class PathCheck {
 public:
  /// Whether `path`, read lexically ("..", ".", "//"), names `folder` itself or something below it; false for a NUL.
  static bool isWithin(const std::string& folder, const std::string& path);
};
