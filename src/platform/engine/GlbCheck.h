#pragma once
// The checks a binary glTF file passes before the glTF importer sees it.
// The importer is not written for hostile files, so everything it would
// follow is checked here first: the container, every buffer, view and
// accessor range, the index values, the node graph and the counts. The
// file is then written again holding only what the model reader uses
// (nodes, meshes with positions, normals and first texture coordinates,
// accessors, views, the one embedded buffer and material slots), so that
// skins, animations, cameras, morph targets and extensions, which are not
// checked, never reach the importer. Meshes and materials of the copy are
// named by their index in the file ("0", "1", ...), since the importer
// lists them in the order it first meets them.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Model.h"

namespace engine {

/// What a file that passed the checks holds.
struct GlbContents {
  nlohmann::json json;                  // the file's JSON as it was (materials, textures and images are read from it)
  std::span<const std::uint8_t> bin;    // the embedded buffer, inside the caller's bytes; empty when there is none
  std::vector<std::uint8_t> cleaned;    // the file again, with only what the importer is to read
  std::size_t rootCount = 0;            // nodes of the scene shown
};

/// Checks the file against `limits`; false with the reason in `error` when it is refused.
bool checkGlb(const std::uint8_t* data, std::size_t size, const ModelLimits& limits, GlbContents& out,
              std::string& error);

/// The bytes of the buffer view `view` of a checked file; empty when it has none.
std::span<const std::uint8_t> glbViewBytes(const GlbContents& contents, std::size_t view);

}  // namespace engine
