/*
 * Finds a name by scanning a fixed table in index order, and reads the same table by index for the
 * reverse.
 */
#include "platform/engine/Layers.h"

#include <array>

namespace engine::Layers {
namespace {

// Index = layer. Keep in step with the table in Layers.h and docs/ARCHITECTURE.md.
constexpr std::array<const char*, kCount> kNames{
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "",
    "Floor", "Place", "Screen", "Props", "Humanoid", "Animal", "RenderMiddle", "RenderFront",
    "Selected", "Wall", "Sit", "Laydown", "npc", "particle", "", "",
    "", "", "", "", "", "", "", ""};

}  // namespace

int nameToLayer(std::string_view name) {
  // Stops an empty name from matching one of the unnamed slots.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (name == kNames[static_cast<std::size_t>(i)]) return i;
  return -1;
}

std::string layerToName(int layer) {
  // The test must precede the cast, since a negative index would turn into a huge std::size_t.
  if (layer < 0 || layer >= kCount) return {};
  return kNames[static_cast<std::size_t>(layer)];
}

}  // namespace engine::Layers
