#pragma once
// The project's 32 named render layers. The table is fixed: a layer's
// index never changes, so layers stored as numbers (culling masks, saved
// objects) keep their meaning. Unnamed slots answer "".
//
//   0 Default       1 TransparentFX  2 Ignore Raycast  4 Water  5 UI
//   8 Floor         9 Place         10 Screen         11 Props
//  12 Humanoid     13 Animal        14 RenderMiddle   15 RenderFront
//  16 Selected     17 Wall          18 Sit            19 Laydown
//  20 npc          21 particle
//
// Loaded props and scenes put each tagged object on the layer named like
// its tag, which is why the tags of TagDefine have layers of the same name.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::Layers {

inline constexpr int kCount = 32;

/// Index of the layer with exactly this name, or -1 when no layer has it.
int nameToLayer(std::string_view name);
/// Name of the layer at this index, or "" for an unnamed or out-of-range index.
std::string layerToName(int layer);
/// Bit of one layer for a culling mask; 0 for an index outside 0..31.
inline std::uint32_t maskOf(int layer) { return layer >= 0 && layer < kCount ? (1u << layer) : 0u; }
/// Mask of every layer.
inline constexpr std::uint32_t kEverything = 0xFFFFFFFFu;

}  // namespace engine::Layers
