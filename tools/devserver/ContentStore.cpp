/*
 * Serves files from below one root folder and nothing outside it. Each request's path is first
 * checked as text, then resolved on disk and compared with the root, and only then looked up; the
 * reply carries the file's path and size, not its contents.
 */
#include "ContentStore.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace devserver {
namespace {

namespace fs = std::filesystem;

bool formAllowed(const std::string& relative) {
  if (relative.empty() || relative.front() == '/') return false;
  // The length of 3 is needed: without it the text would end at the NUL, which would then not be
  // searched for.
  if (relative.find_first_of(std::string("\\:\0", 3)) != std::string::npos) return false;
  for (const std::string& part : splitPath(relative))
    if (part.empty() || part == "." || part == "..") return false;
  return true;
}

std::string contentType(const fs::path& file) {
  static const std::map<std::string, std::string> kTypes = {
      {".json", "application/json"}, {".txt", "text/plain; charset=utf-8"}, {".png", "image/png"},
      {".jpg", "image/jpeg"},        {".jpeg", "image/jpeg"},               {".mp3", "audio/mpeg"},
      {".wav", "audio/wav"},         {".ogg", "audio/ogg"},                 {".mp4", "video/mp4"}};
  std::string ending = file.extension().string();
  // Takes unsigned char because tolower is undefined for negative values other than EOF.
  std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return std::tolower(c); });
  auto found = kTypes.find(ending);
  return found == kTypes.end() ? "application/octet-stream" : found->second;
}

}  // namespace

std::optional<fs::path> fileInside(const std::string& root, const std::string& relative) {
  if (root.empty() || !formAllowed(relative)) return std::nullopt;
  std::error_code error;
  const fs::path base = fs::canonical(root, error);
  if (error) return std::nullopt;
  // Resolves links before the comparison, but accepts a file that does not exist, so a missing
  // file gets 404 and not 403.
  const fs::path file = fs::weakly_canonical(base / relative, error);
  if (error) return std::nullopt;
  // Inside means below the folder, part by part: "/store-other" does not start "/store".
  auto [end, rest] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
  // The second test rules out the root folder itself.
  if (end != base.end() || rest == file.end()) return std::nullopt;
  return file;
}

void addFileRoutes(Router& router, const std::string& prefix, const std::string& root) {
  router.add("GET", prefix + "*", [root](const Call& call) {
    auto file = fileInside(root, call.args.empty() ? "" : call.args[0]);
    if (!file) return Reply::json(403, R"({"code":403,"msg":"forbidden"})");
    std::error_code error;
    if (!fs::is_regular_file(*file, error)) return Reply::json(404, R"({"code":404,"msg":"not found"})");
    Reply reply;
    reply.file = file->string();
    reply.fileSize = fs::file_size(*file, error);
    // The file can vanish after the check above.
    if (error) return Reply::json(404, R"({"code":404,"msg":"not found"})");
    reply.contentType = contentType(*file);
    return reply;
  });
}

}  // namespace devserver
