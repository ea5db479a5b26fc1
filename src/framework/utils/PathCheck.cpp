#include "framework/utils/PathCheck.h"

#include <algorithm>
#include <filesystem>
#include <vector>

bool PathCheck::isWithin(const std::string& folder, const std::string& path) {
  if (folder.find('\0') != std::string::npos || path.find('\0') != std::string::npos) return false;
  // After lexical normalisation ".." can only lead a path, and "." or an
  // empty last element (a trailing "/") say nothing: drop those.
  auto parts = [](const std::string& text) {
    std::vector<std::filesystem::path> out;
    for (const auto& part : std::filesystem::path(text).lexically_normal())
      if (!part.empty() && part != ".") out.push_back(part);
    return out;
  };
  auto base = parts(folder);
  auto target = parts(path);
  if (target.size() < base.size() || !std::equal(base.begin(), base.end(), target.begin())) return false;
  return std::none_of(target.begin() + static_cast<std::ptrdiff_t>(base.size()), target.end(),
                      [](const std::filesystem::path& part) { return part == ".."; });
}
