/*
 * Converts bird kinds to names and package paths, and names back to kinds, all through one table.
 */
#include "world/flock/SimpleBirdName.h"

#include <array>
#include <cctype>

namespace SimpleBirdNames {

namespace {
// The order must match the enum's numbers, because kinds are used as indexes: Eagle is 1.
constexpr std::array<const char*, 5> kNames = {"Crow", "Eagle", "Pigeon", "Sparrow", "Seagull"};
}

std::string Name(SimpleBirdName bird) {
  // A negative value wraps to a huge index and yields the empty name.
  const auto index = static_cast<std::size_t>(bird);
  return index < kNames.size() ? kNames[index] : "";
}

std::string PackagePath(SimpleBirdName bird) {
  std::string lower = Name(bird);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return "flock/" + lower + ".ab";
}

bool Parse(const std::string& name, SimpleBirdName& bird) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (name == kNames[i]) {
      bird = static_cast<SimpleBirdName>(i);
      return true;
    }
  }
  return false;
}

}  // namespace SimpleBirdNames
