#pragma once
// Static files below a folder: the content store (packages below its
// "android2018/") and the gift pictures. Paths come from outside, so each
// is checked before the file system is asked anything: empty, absolute,
// an empty, "." or ".." part, "\", ":" and NUL are refused (HTTP 403), and
// the file found must still lie inside the folder once links are followed.

#include <filesystem>
#include <optional>
#include <string>

#include "Router.h"

namespace devserver {

/// The file `relative` (already URL-decoded) names below `root`; none when the path is refused.
std::optional<std::filesystem::path> fileInside(const std::string& root, const std::string& relative);
/// Serves GET prefix + "*" from `root` (nothing when root is ""): 200 with the file, 403 refused, 404 missing.
void addFileRoutes(Router& router, const std::string& prefix, const std::string& root);

}  // namespace devserver
