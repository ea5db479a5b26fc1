/*
 * Small stateless helpers that give the snapshot tools their output root, file names and PNG
 * writing.
 */
#include "world/snapshot/SnapshotFolders.h"

#include <chrono>
#include <vector>

#include "framework/routine/RoutineProvide.h"
#include "platform/core/Config.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/Texture.h"
#include "platform/engine/WallClock.h"

namespace SnapshotFolders {

std::string Root() {
  std::string root = core::Config::text("GAME_SNAPSHOT_ROOT", "snapshot_root");
  if (root.empty()) root = engine::AppEnvironment::persistentDataPath() + "/snapshot";
  while (root.size() > 1 && (root.back() == '/' || root.back() == '\\')) root.pop_back();
  // Trailing separators are gone, so callers can append "/" themselves: "/out//" becomes "/out",
  // while a lone "/" stays.
  return root;
}

bool IsPlainName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // Without a separator a name cannot lead into another folder: "lesson1" passes, "../lesson1"
  // does not.
  return name.find_first_of("/\\") == std::string::npos;
}

std::string FileNamePart(std::string text) {
  for (char& c : text)
    if (c == '/' || c == '\\') c = '_';
  return text;
}

std::string GetTimeStamp() {
  // The local calendar time read as if it were UTC: the stamp the pictures have always carried.
  const auto sinceEpoch = engine::WallClock::localNow().time_since_epoch();
  // Rounds to the nearest second, not down: 10.4 s gives 10 and 10.6 s gives 11.
  return std::to_string(std::chrono::round<std::chrono::seconds>(sinceEpoch).count());
}

bool WritePNG(const std::string& folder, const std::string& fileName, const std::shared_ptr<engine::Texture>& picture) {
  const std::vector<std::uint8_t> bytes = RoutineProvide::encodePNG(picture);
  // No bytes means the picture could not be encoded, and no file is written.
  if (bytes.empty()) return false;
  return RoutineProvide::saveFilePNG(folder + "/", bytes, fileName);
}

}  // namespace SnapshotFolders
