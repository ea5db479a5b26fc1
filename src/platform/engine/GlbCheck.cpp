/*
 * Validates a binary glTF file and rebuilds a reduced copy of it for the importer. checkGlb()
 * splits the container into its chunks, measures the nesting of the JSON, parses it and hands the
 * document to a Checker. The Checker goes from buffers up to the scene, each stage relying on the
 * ranges and tables the earlier ones left, and stops at the first reason to refuse. After a full
 * pass, cleaned() copies a fixed set of keys and pack() wraps the result with the same binary
 * data. glbViewBytes() later reads raw buffer views out of the accepted contents.
 */
#include "platform/engine/GlbCheck.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <unordered_set>

namespace engine {

namespace {

using Json = nlohmann::json;

// The three tags are compared as little-endian numbers, so the first character in the file is the
// lowest byte: 'g' is 0x67, at the right end of the magic.
constexpr std::uint32_t kMagic = 0x46546C67u;       // "glTF"
constexpr std::uint32_t kJsonChunk = 0x4E4F534Au;   // "JSON"
constexpr std::uint32_t kBinChunk = 0x004E4942u;    // "BIN\0"
constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kChunkHeaderSize = 8;
// glTF JSON is a few levels deep; far deeper nesting is an attack on the parser.
constexpr int kMaxJsonDepth = 64;

// Builds the number byte by byte, so neither the machine's byte order nor the alignment of p
// matters. The caller must have four readable bytes at p.
std::uint32_t readU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The inverse of readU32(): lowest byte first, so 2 is appended as 02 00 00 00.
void writeU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Bracket depth of JSON text, strings skipped, without parsing it.
int jsonDepth(const std::uint8_t* text, std::size_t size) {
  // The result is the deepest level met, not the final one: {"a":[1]} gives 2. Unbalanced text
  // gets a number as well; the parser turns it down afterwards.
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (std::size_t i = 0; i < size; ++i) {
    const char c = static_cast<char>(text[i]);
    if (inString) {
      // An escape covers exactly one following byte. In \" the quote stays inside the string,
      // while in \\" the second backslash is used up and the quote ends it. Without this, brackets
      // inside strings would be counted, or real ones missed.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      deepest = std::max(deepest, ++depth);
    } else if (c == '}' || c == ']') {
      // Stray closing brackets can take this below zero, which does no harm here since such text
      // fails to parse.
      --depth;
    }
  }
  return deepest;
}

// Bytes per component for a glTF component type code; 0 marks an unknown code, which
// checkAccessors() refuses before the size is used as a divisor.
std::size_t componentSize(std::uint64_t type) {
  switch (type) {
    case 5120: case 5121: return 1;   // byte, unsigned byte
    case 5122: case 5123: return 2;   // short, unsigned short
    case 5125: case 5126: return 4;   // unsigned int, float
    default: return 0;
  }
}

// Rows and columns of an accessor type; {0, 0} for an unknown one.
std::pair<int, int> shapeOf(const std::string& type) {
  if (type == "SCALAR") return {1, 1};
  if (type == "VEC2") return {2, 1};
  if (type == "VEC3") return {3, 1};
  if (type == "VEC4") return {4, 1};
  if (type == "MAT2") return {2, 2};
  if (type == "MAT3") return {3, 3};
  if (type == "MAT4") return {4, 4};
  return {0, 0};
}

// An accessor after checking, with its place worked out in absolute terms. Entry i of
// m_accessorInfo belongs to accessor i of the file, so a checked reference can index it directly.
struct AccessorInfo {
  std::uint64_t count = 0;
  std::uint64_t componentType = 0;
  std::string type;
  bool normalized = false;
  // The view's offset plus the accessor's own, so readers need not go back to the view.
  std::uint64_t start = 0;    // first byte inside the buffer
  // Bytes from one element to the next; never 0 once checked, because a packed view gets the
  // element size here.
  std::uint64_t stride = 0;
};

// A buffer view whose whole range is known to lie inside the buffer.
struct ViewInfo {
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
  std::uint64_t stride = 0;   // 0: packed
};

// Checks one parsed document against the limits and produces its reduced copy. It keeps references
// to the limits, the contents and the error text, and pointers into the document, so those must
// outlive it and the JSON must not change while it is in use.
class Checker {
 public:
  // The document is out.json itself, not a copy, and out.bin is read as well: both must be filled
  // in before run().
  Checker(const ModelLimits& limits, GlbContents& out, std::string& error)
      : m_limits(limits), m_out(out), m_error(error), m_doc(out.json) {}

  // The order matters: checkTop() sets the list pointers, views need the buffer length, accessors
  // need m_viewInfo, primitives need m_accessorInfo, and the scene needs the parents found by
  // checkNodes(). The first failure ends the chain, so m_error holds that one's reason.
  bool run() {
    return checkTop() && checkBuffers() && checkViews() && checkAccessors() && checkMeshes() && checkMaterials() &&
           checkNodes() && checkScene();
  }

  // Call only after run() has returned true: it follows keys and list entries without testing for
  // them again.
  Json cleaned() const;

 private:
  // Returns false so that a check can record its reason and leave in one statement.
  bool fail(std::string reason) {
    m_error = std::move(reason);
    return false;
  }

  // Null when the key is absent. The pointer leads into the document and is not a copy.
  const Json* member(const Json& object, const char* key) const {
    auto at = object.find(key);
    return at == object.end() ? nullptr : &*at;
  }

  // An optional list at the top; false (with a reason) when present but no list.
  bool list(const char* key, const Json*& into) {
    into = member(m_doc, key);
    if (into && !into->is_array()) return fail(std::string("\"") + key + "\" is not a list");
    return true;
  }

  // An absent list counts as an empty one, so any reference into it fails the range test in
  // reference().
  std::size_t sizeOf(const Json* items) const { return items ? items->size() : 0; }

  // Accepts integers of 0 and above and leaves `into` untouched otherwise. A number written as 3.0
  // is parsed as floating point and refused, as is -1.
  static bool whole(const Json& value, std::uint64_t& into) {
    if (value.is_number_unsigned()) {
      into = value.get<std::uint64_t>();
      return true;
    }
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0) {
      into = static_cast<std::uint64_t>(value.get<std::int64_t>());
      return true;
    }
    return false;
  }

  // An optional whole number `key` of `object`, `fallback` when absent.
  bool optionalWhole(const Json& object, const char* key, std::uint64_t fallback, std::uint64_t& into,
                     const std::string& where) {
    into = fallback;
    const Json* value = member(object, key);
    if (value && !whole(*value, into)) return fail(where + ": \"" + key + "\" is not a whole number");
    return true;
  }

  // A reference `key` of `object` into a list of `count`; absent (when allowed) is -1.
  bool reference(const Json& object, const char* key, std::size_t count, bool required, std::int64_t& into,
                 const std::string& where) {
    // The signed result leaves room for -1 as "absent"; callers must test for it before using an
    // optional reference as an index.
    into = -1;
    const Json* value = member(object, key);
    if (!value) return required ? fail(where + ": no \"" + key + "\"") : true;
    std::uint64_t index = 0;
    if (!whole(*value, index) || index >= count) return fail(where + ": \"" + key + "\" refers to nothing");
    into = static_cast<std::int64_t>(index);
    return true;
  }

  // The bound is the float range, not the double range: 1e39 is a finite double but would not fit
  // a float. Writing the test as a negated <= also refuses NaN, for which every ordered comparison
  // is false.
  static bool finiteNumbers(const Json& value, std::size_t count) {
    if (!value.is_array() || value.size() != count) return false;
    for (const auto& n : value)
      if (!n.is_number() || !(std::abs(n.get<double>()) <= FLT_MAX)) return false;
    return true;
  }

  bool checkTop();
  bool checkBuffers();
  bool checkViews();
  bool checkAccessors();
  bool checkMaterials();
  bool checkMeshes();
  bool checkPrimitive(const Json& primitive, const std::string& where);
  bool checkIndexValues(const AccessorInfo& indices, std::uint64_t vertexCount, const std::string& where);
  bool checkNodes();
  bool checkScene();

  const ModelLimits& m_limits;
  GlbContents& m_out;
  std::string& m_error;
  const Json& m_doc;
  const Json* m_buffers = nullptr;
  const Json* m_views = nullptr;
  const Json* m_accessors = nullptr;
  const Json* m_meshes = nullptr;
  const Json* m_nodes = nullptr;
  const Json* m_materials = nullptr;
  const Json* m_textures = nullptr;
  const Json* m_images = nullptr;
  // The declared length of buffer 0, at most the size of the BIN chunk; stays 0 when the file has
  // no buffers.
  std::uint64_t m_bufferLength = 0;
  std::vector<ViewInfo> m_viewInfo;
  std::vector<AccessorInfo> m_accessorInfo;
  std::vector<std::int64_t> m_parent;   // per node, -1 for none
  // Counted per use, not per accessor: two primitives sharing 1000 positions add 2000.
  std::uint64_t m_vertices = 0;         // over all primitives so far
  std::uint64_t m_indices = 0;
  std::size_t m_shownScene = 0;
};

bool Checker::checkTop() {
  if (!m_doc.is_object()) return fail("the JSON chunk is not an object");
  const Json* asset = member(m_doc, "asset");
  const Json* version = asset && asset->is_object() ? member(*asset, "version") : nullptr;
  if (!version || !version->is_string() || !version->get_ref<const std::string&>().starts_with("2."))
    return fail("not glTF 2 (no \"asset\" version 2.x)");
  // A required extension means the file can't be read properly without it, so a non-empty list is
  // refused, naming its first entry. Extensions that are merely used don't stop the file;
  // cleaned() leaves them out.
  if (const Json* required = member(m_doc, "extensionsRequired")) {
    if (!required->is_array()) return fail("\"extensionsRequired\" is not a list");
    if (!required->empty())
      return fail("needs the extension " + (required->front().is_string() ? required->front().get<std::string>()
                                                                           : std::string("?")));
  }
  return list("buffers", m_buffers) && list("bufferViews", m_views) && list("accessors", m_accessors) &&
         list("meshes", m_meshes) && list("nodes", m_nodes) && list("materials", m_materials) &&
         list("textures", m_textures) && list("images", m_images);
}

bool Checker::checkBuffers() {
  const std::size_t count = sizeOf(m_buffers);
  // Not an error in itself, but a buffer view or accessor in such a file then fails, having
  // nothing to refer to.
  if (count == 0) return true;
  if (count > 1) return fail("buffers outside the file (only the embedded one is read)");
  const Json& buffer = (*m_buffers)[0];
  if (!buffer.is_object()) return fail("buffer 0 is not an object");
  if (member(buffer, "uri")) return fail("buffer 0 refers to a file outside (a \"uri\")");
  if (m_out.bin.empty()) return fail("buffer 0 without a BIN chunk");
  const Json* length = member(buffer, "byteLength");
  if (!length || !whole(*length, m_bufferLength)) return fail("buffer 0: no whole \"byteLength\"");
  // The chunk may be longer than the buffer, since chunks are padded to 4 bytes. Later ranges are
  // measured against the declared length, so they stay inside the chunk too.
  if (m_bufferLength > m_out.bin.size()) return fail("buffer 0 is longer than the BIN chunk");
  return true;
}

bool Checker::checkViews() {
  const std::size_t count = sizeOf(m_views);
  for (std::size_t i = 0; i < count; ++i) {
    const Json& view = (*m_views)[i];
    const std::string where = "buffer view " + std::to_string(i);
    if (!view.is_object()) return fail(where + " is not an object");
    std::int64_t buffer = 0;
    // The index itself isn't needed: with at most one buffer, 0 is the only value that passes.
    if (!reference(view, "buffer", sizeOf(m_buffers), true, buffer, where)) return false;
    ViewInfo info;
    if (!optionalWhole(view, "byteOffset", 0, info.offset, where)) return false;
    const Json* length = member(view, "byteLength");
    if (!length || !whole(*length, info.length) || info.length == 0)
      return fail(where + ": no \"byteLength\" above 0");
    // Compared by subtraction because offset + length could wrap round in 64 bits. With a buffer
    // of 100 bytes, offset 90 and length 20, the second test is 20 > 10 and refuses; the first
    // test keeps the subtraction from going below zero.
    if (info.offset > m_bufferLength || info.length > m_bufferLength - info.offset)
      return fail(where + " reaches past its buffer");
    if (!optionalWhole(view, "byteStride", 0, info.stride, where)) return false;
    // Asks for the key rather than the value, because 0 stands for "packed" internally: an absent
    // stride is fine, a written 0 is refused.
    if (member(view, "byteStride") && (info.stride < 4 || info.stride > 252 || info.stride % 4 != 0))
      return fail(where + ": \"byteStride\" outside 4..252 or not a multiple of 4");
    m_viewInfo.push_back(info);
  }
  return true;
}

bool Checker::checkAccessors() {
  const std::size_t count = sizeOf(m_accessors);
  // No accessor may hold more elements than a whole file may draw.
  const std::uint64_t maxCount = std::max(m_limits.maxVertices, m_limits.maxIndices);
  for (std::size_t i = 0; i < count; ++i) {
    const Json& accessor = (*m_accessors)[i];
    const std::string where = "accessor " + std::to_string(i);
    if (!accessor.is_object()) return fail(where + " is not an object");
    // A sparse accessor replaces some elements with values stored elsewhere, so the plain start
    // and stride would not describe its data.
    if (member(accessor, "sparse")) return fail(where + " is sparse (not read)");
    std::int64_t view = 0;
    if (!reference(accessor, "bufferView", m_viewInfo.size(), true, view, where)) return false;
    AccessorInfo info;
    std::uint64_t offset = 0;
    if (!optionalWhole(accessor, "byteOffset", 0, offset, where)) return false;
    const Json* componentType = member(accessor, "componentType");
    if (!componentType || !whole(*componentType, info.componentType) || componentSize(info.componentType) == 0)
      return fail(where + ": unknown \"componentType\"");
    const Json* type = member(accessor, "type");
    if (!type || !type->is_string() || shapeOf(type->get<std::string>()).first == 0)
      return fail(where + ": unknown \"type\"");
    info.type = type->get<std::string>();
    if (const Json* normalized = member(accessor, "normalized")) {
      if (!normalized->is_boolean()) return fail(where + ": \"normalized\" is not true or false");
      info.normalized = normalized->get<bool>();
    }
    const Json* elements = member(accessor, "count");
    if (!elements || !whole(*elements, info.count) || info.count == 0) return fail(where + ": no \"count\" above 0");
    // Besides limiting the work, this cap keeps the multiplication for the span below within 64
    // bits.
    if (info.count > maxCount) return fail(where + " holds " + std::to_string(info.count) + " elements (too many)");
    const std::size_t component = componentSize(info.componentType);
    const auto [rows, columns] = shapeOf(info.type);
    // Matrix columns start on 4-byte boundaries.
    const std::uint64_t columnBytes =
        columns == 1 ? rows * component : (rows * component + 3) / 4 * 4;
    // A MAT3 of bytes has columns of 3 bytes padded to 4, so 3 columns take 12 bytes. A VEC3 of
    // floats is a single column of 12 bytes and needs no padding.
    const std::uint64_t elementBytes = columnBytes * static_cast<std::uint64_t>(columns);
    const ViewInfo& viewInfo = m_viewInfo[static_cast<std::size_t>(view)];
    info.stride = viewInfo.stride ? viewInfo.stride : elementBytes;
    if (info.stride < elementBytes) return fail(where + ": elements overlap (stride below their size)");
    if (offset > viewInfo.length) return fail(where + " starts past its buffer view");
    // The last element counts with its own size, not a whole stride. Ten float VEC3 at stride 16
    // span 16 * 9 + 12 = 156 bytes, so a view that ends right after the last element is accepted.
    const std::uint64_t span = info.stride * (info.count - 1) + elementBytes;   // count is capped: no overflow
    if (span > viewInfo.length - offset) return fail(where + " reaches past its buffer view");
    info.start = viewInfo.offset + offset;
    // Measured from the start of the BIN chunk: floats starting at byte 6 are refused, as 6 % 4 is
    // 2. An explicit stride must fit the component size too, or later elements would drift off
    // alignment.
    if (info.start % component != 0 || info.stride % component != 0)
      return fail(where + " is not aligned to its components");
    m_accessorInfo.push_back(std::move(info));
  }
  return true;
}

// Checks images first, then textures, then materials, so that each reference points into a list
// already looked at. The image bytes themselves are not decoded here.
bool Checker::checkMaterials() {
  for (std::size_t i = 0; i < sizeOf(m_images); ++i) {
    const Json& image = (*m_images)[i];
    const std::string where = "image " + std::to_string(i);
    if (!image.is_object()) return fail(where + " is not an object");
    if (member(image, "uri")) return fail(where + " refers to a file outside (a \"uri\")");
    std::int64_t view = 0;
    if (!reference(image, "bufferView", m_viewInfo.size(), true, view, where)) return false;
  }
  for (std::size_t i = 0; i < sizeOf(m_textures); ++i) {
    const Json& texture = (*m_textures)[i];
    const std::string where = "texture " + std::to_string(i);
    if (!texture.is_object()) return fail(where + " is not an object");
    std::int64_t source = 0;
    // A texture without a source is allowed; one that names an image must name an existing one.
    if (!reference(texture, "source", sizeOf(m_images), false, source, where)) return false;
  }
  if (sizeOf(m_materials) > m_limits.maxParts) return fail("more than " + std::to_string(m_limits.maxParts) + " materials");
  for (std::size_t i = 0; i < sizeOf(m_materials); ++i) {
    const Json& material = (*m_materials)[i];
    const std::string where = "material " + std::to_string(i);
    if (!material.is_object()) return fail(where + " is not an object");
    if (const Json* mode = member(material, "alphaMode"); mode && !mode->is_string())
      return fail(where + ": \"alphaMode\" is not a text");
    const Json* pbr = member(material, "pbrMetallicRoughness");
    // Without this block there is nothing more to check, as the colour factor and texture live
    // inside it.
    if (!pbr) continue;
    if (!pbr->is_object()) return fail(where + ": \"pbrMetallicRoughness\" is not an object");
    if (const Json* factor = member(*pbr, "baseColorFactor"); factor && !finiteNumbers(*factor, 4))
      return fail(where + ": \"baseColorFactor\" is not 4 numbers");
    if (const Json* texture = member(*pbr, "baseColorTexture")) {
      std::int64_t index = 0;
      // On a bad index, reference() has already set a reason; the broader one below replaces it.
      if (!texture->is_object() || !reference(*texture, "index", sizeOf(m_textures), true, index, where))
        return fail(where + ": \"baseColorTexture\" refers to nothing");
    }
  }
  return true;
}

// Reads every index and refuses the first that is not below vertexCount. Relies on
// checkAccessors() having placed the whole range inside the BIN chunk, and on the caller having
// limited the component type to the unsigned ones.
bool Checker::checkIndexValues(const AccessorInfo& indices, std::uint64_t vertexCount, const std::string& where) {
  const std::size_t component = componentSize(indices.componentType);
  const std::uint8_t* base = m_out.bin.data() + indices.start;
  for (std::uint64_t i = 0; i < indices.count; ++i) {
    const std::uint8_t* at = base + i * indices.stride;
    std::uint32_t value = 0;
    if (component == 1) {
      value = *at;
    } else if (component == 2) {
      std::uint16_t v16 = 0;
      // Copied rather than read through a cast pointer: the start is aligned within the chunk, but
      // nothing here says that the caller's data begins on an aligned address.
      std::memcpy(&v16, at, 2);
      value = v16;
    } else {
      std::memcpy(&value, at, 4);
    }
    if (value >= vertexCount)
      return fail(where + ": index " + std::to_string(value) + " past its " + std::to_string(vertexCount) +
                  " vertices");
  }
  return true;
}

bool Checker::checkPrimitive(const Json& primitive, const std::string& where) {
  if (!primitive.is_object()) return fail(where + " is not an object");
  const Json* attributes = member(primitive, "attributes");
  if (!attributes || !attributes->is_object()) return fail(where + ": no \"attributes\"");
  // The optional references come back as -1 when absent, which the tests for >= 0 below rely on.
  std::int64_t position = 0, normal = -1, uv = -1, indices = -1, material = -1;
  if (!reference(*attributes, "POSITION", m_accessorInfo.size(), true, position, where) ||
      !reference(*attributes, "NORMAL", m_accessorInfo.size(), false, normal, where) ||
      !reference(*attributes, "TEXCOORD_0", m_accessorInfo.size(), false, uv, where) ||
      !reference(primitive, "indices", m_accessorInfo.size(), false, indices, where) ||
      !reference(primitive, "material", sizeOf(m_materials), false, material, where))
    return false;
  const AccessorInfo& positions = m_accessorInfo[static_cast<std::size_t>(position)];
  if (positions.type != "VEC3" || positions.componentType != 5126) return fail(where + ": POSITION is not float3");
  if (normal >= 0) {
    const AccessorInfo& normals = m_accessorInfo[static_cast<std::size_t>(normal)];
    if (normals.type != "VEC3" || normals.componentType != 5126) return fail(where + ": NORMAL is not float3");
    // Attributes are matched vertex by vertex, so a shorter list would leave some vertices without
    // a value.
    if (normals.count != positions.count) return fail(where + ": NORMAL count differs from POSITION");
  }
  if (uv >= 0) {
    const AccessorInfo& uvs = m_accessorInfo[static_cast<std::size_t>(uv)];
    // Floats, or unsigned bytes and shorts marked as normalised, which stand for 0 to 1. Without
    // the mark the same integers would mean whole texture repeats and are refused.
    const bool readable = uvs.componentType == 5126 ||
                          (uvs.normalized && (uvs.componentType == 5121 || uvs.componentType == 5123));
    if (uvs.type != "VEC2" || !readable) return fail(where + ": TEXCOORD_0 is not float2 (or normalised)");
    if (uvs.count != positions.count) return fail(where + ": TEXCOORD_0 count differs from POSITION");
  }
  // In glTF, 4 is triangles (also the default), 5 a strip and 6 a fan; the numbers below are
  // points and lines.
  std::uint64_t mode = 4;
  if (!optionalWhole(primitive, "mode", 4, mode, where)) return false;
  if (mode < 4 || mode > 6) return fail(where + " draws points or lines (not read)");
  // Without an index list the vertices are drawn in order, so their count takes the place of the
  // index count in the rules and the total below. Four vertices without indices in mode 4 are
  // refused, as 4 % 3 is 1.
  std::uint64_t indexCount = positions.count;
  if (indices >= 0) {
    const AccessorInfo& list = m_accessorInfo[static_cast<std::size_t>(indices)];
    if (list.type != "SCALAR" || (list.componentType != 5121 && list.componentType != 5123 &&
                                  list.componentType != 5125))
      return fail(where + ": indices are not unsigned whole numbers");
    if (!checkIndexValues(list, positions.count, where)) return false;
    indexCount = list.count;
  }
  if (mode == 4 && indexCount % 3 != 0) return fail(where + ": triangles need 3 indices each");
  if (mode != 4 && indexCount < 3) return fail(where + ": a strip or fan of fewer than 3 indices");
  // The totals run over all meshes and are tested after each primitive. Each step adds at most the
  // accessor cap, so the sums can't wrap before a test stops them.
  m_vertices += positions.count;
  m_indices += indexCount;
  if (m_vertices > m_limits.maxVertices) return fail("more than " + std::to_string(m_limits.maxVertices) + " vertices");
  if (m_indices > m_limits.maxIndices) return fail("more than " + std::to_string(m_limits.maxIndices) + " indices");
  return true;
}

bool Checker::checkMeshes() {
  std::size_t parts = 0;
  for (std::size_t i = 0; i < sizeOf(m_meshes); ++i) {
    const Json& mesh = (*m_meshes)[i];
    const std::string where = "mesh " + std::to_string(i);
    if (!mesh.is_object()) return fail(where + " is not an object");
    if (const Json* name = member(mesh, "name"); name && !name->is_string()) return fail(where + ": name is not a text");
    const Json* primitives = member(mesh, "primitives");
    if (!primitives || !primitives->is_array() || primitives->empty()) return fail(where + ": no \"primitives\"");
    // Added up over all meshes and tested before the primitives are walked, so an oversized list
    // is refused without reading its indices.
    parts += primitives->size();
    if (parts > m_limits.maxParts) return fail("more than " + std::to_string(m_limits.maxParts) + " parts");
    for (std::size_t p = 0; p < primitives->size(); ++p)
      if (!checkPrimitive((*primitives)[p], where + " primitive " + std::to_string(p))) return false;
  }
  return true;
}

bool Checker::checkNodes() {
  const std::size_t count = sizeOf(m_nodes);
  if (count > m_limits.maxNodes) return fail("more than " + std::to_string(m_limits.maxNodes) + " nodes");
  // Filled for all nodes up front, since a child may stand before or after its parent in the list.
  // checkScene() also takes its size as the node count.
  m_parent.assign(count, -1);
  for (std::size_t i = 0; i < count; ++i) {
    const Json& node = (*m_nodes)[i];
    const std::string where = "node " + std::to_string(i);
    if (!node.is_object()) return fail(where + " is not an object");
    if (const Json* name = member(node, "name"); name && !name->is_string()) return fail(where + ": name is not a text");
    std::int64_t mesh = 0;
    if (!reference(node, "mesh", sizeOf(m_meshes), false, mesh, where)) return false;
    const std::pair<const char*, std::size_t> poses[] = {{"matrix", 16}, {"translation", 3}, {"rotation", 4}, {"scale", 3}};
    for (const auto& [key, numbers] : poses)
      if (const Json* value = member(node, key); value && !finiteNumbers(*value, numbers))
        return fail(where + ": \"" + key + "\" is not " + std::to_string(numbers) + " finite numbers");
    const Json* children = member(node, "children");
    if (!children) continue;
    if (!children->is_array()) return fail(where + ": \"children\" is not a list");
    for (const auto& child : *children) {
      std::uint64_t index = 0;
      if (!whole(child, index) || index >= count) return fail(where + ": a child refers to nothing");
      // The importer copies a subtree once per parent: a node under two
      // parents could multiply a small file into millions of nodes.
      if (m_parent[index] != -1) return fail("node " + std::to_string(index) + " has two parents");
      // A node listed twice by the same parent is refused as well, because its first entry has
      // already set this.
      m_parent[index] = static_cast<std::int64_t>(i);
    }
  }
  // Every node has at most one parent, so walking up from a node either ends
  // at a root or goes round a cycle.
  for (std::size_t i = 0; i < count; ++i) {
    std::int64_t at = static_cast<std::int64_t>(i);
    // Counts nodes, the start included, so a root has depth 1. With a limit of 3, a chain of three
    // nodes passes and the end of a fourth stops at depth 4. Stopping there also ends the walk on
    // a cycle.
    int depth = 1;
    while (m_parent[static_cast<std::size_t>(at)] != -1 && depth <= m_limits.maxDepth) {
      at = m_parent[static_cast<std::size_t>(at)];
      ++depth;
    }
    if (depth <= m_limits.maxDepth) continue;
    // Reached only for a walk that went over the limit, to tell the two causes apart: a repeated
    // node means a cycle, arriving at a root means the nesting is just too deep.
    std::unordered_set<std::int64_t> seen;
    for (at = static_cast<std::int64_t>(i); at != -1; at = m_parent[static_cast<std::size_t>(at)])
      if (!seen.insert(at).second) return fail("node " + std::to_string(i) + " is its own ancestor (a cycle)");
    return fail("nodes nest deeper than " + std::to_string(m_limits.maxDepth));
  }
  return true;
}

bool Checker::checkScene() {
  const Json* scenes = nullptr;
  if (!list("scenes", scenes)) return false;
  if (!scenes || scenes->empty()) return fail("no scene to show");
  std::int64_t shown = 0;
  if (!reference(m_doc, "scene", scenes->size(), false, shown, "the file")) return false;
  // Without a "scene" key the reference is -1 and the first scene is shown.
  m_shownScene = shown < 0 ? 0 : static_cast<std::size_t>(shown);
  const Json& scene = (*scenes)[m_shownScene];
  if (!scene.is_object()) return fail("scene " + std::to_string(m_shownScene) + " is not an object");
  const Json* roots = member(scene, "nodes");
  if (roots && !roots->is_array()) return fail("scene " + std::to_string(m_shownScene) + ": \"nodes\" is not a list");
  std::unordered_set<std::uint64_t> seen;
  for (std::size_t i = 0; roots && i < roots->size(); ++i) {
    std::uint64_t index = 0;
    if (!whole((*roots)[i], index) || index >= m_parent.size()) return fail("a scene node refers to nothing");
    // A root that also has a parent could be reached twice, once by itself and once through that
    // parent. The insert runs for parentless nodes and fails on the second listing of the same
    // one.
    if (m_parent[index] != -1 || !seen.insert(index).second)
      return fail("node " + std::to_string(index) + " is a scene root and has a parent or is listed twice");
  }
  // Counts the roots of the shown scene, not every parentless node in the file; 0 when the scene
  // lists none.
  m_out.rootCount = roots ? roots->size() : 0;
  return true;
}

// Builds a new document from chosen keys instead of deleting unwanted ones, so images, textures,
// animations, skins and extensions are left out without being named. The lists it keeps retain
// their length and order, which is why the indices inside them can be copied unchanged.
Json Checker::cleaned() const {
  // A key absent in the source stays absent in the copy, so the glTF default still applies to it.
  auto copyKeys = [](const Json& from, std::initializer_list<const char*> keys) {
    Json to = Json::object();
    for (const char* key : keys)
      if (auto at = from.find(key); at != from.end()) to[key] = *at;
    return to;
  };
  Json doc = Json::object();
  doc["asset"] = {{"version", "2.0"}};
  // Just the shown scene is copied, so it becomes number 0 whatever its index was: if the file
  // shows scene 2, that one is now first.
  doc["scene"] = 0;
  Json scene = copyKeys((*member(m_doc, "scenes"))[m_shownScene], {"nodes"});
  doc["scenes"] = Json::array({scene});
  Json nodes = Json::array();
  for (std::size_t i = 0; i < sizeOf(m_nodes); ++i)
    nodes.push_back(copyKeys((*m_nodes)[i], {"name", "children", "mesh", "matrix", "translation", "rotation", "scale"}));
  // Empty lists are left out, here and below, because glTF requires a list that is present to have
  // at least one entry.
  if (!nodes.empty()) doc["nodes"] = std::move(nodes);
  Json meshes = Json::array();
  for (std::size_t i = 0; i < sizeOf(m_meshes); ++i) {
    Json primitives = Json::array();
    for (const auto& primitive : (*m_meshes)[i]["primitives"]) {
      Json kept = copyKeys(primitive, {"indices", "material", "mode"});
      // Other attributes, such as tangents, colours or skin weights, were not checked and are
      // dropped.
      kept["attributes"] = copyKeys(primitive["attributes"], {"POSITION", "NORMAL", "TEXCOORD_0"});
      primitives.push_back(std::move(kept));
    }
    // Named by index: the importer orders meshes and materials as it first
    // meets them, and the names lead them back to the file's order.
    meshes.push_back({{"name", std::to_string(i)}, {"primitives", std::move(primitives)}});
  }
  if (!meshes.empty()) doc["meshes"] = std::move(meshes);
  Json accessors = Json::array();
  for (std::size_t i = 0; i < sizeOf(m_accessors); ++i)
    accessors.push_back(
        copyKeys((*m_accessors)[i], {"bufferView", "byteOffset", "componentType", "normalized", "count", "type"}));
  if (!accessors.empty()) doc["accessors"] = std::move(accessors);
  Json views = Json::array();
  for (std::size_t i = 0; i < sizeOf(m_views); ++i)
    views.push_back(copyKeys((*m_views)[i], {"buffer", "byteOffset", "byteLength", "byteStride"}));
  if (!views.empty()) doc["bufferViews"] = std::move(views);
  // States the declared length, not the chunk's, so that the views keep the bounds they were
  // checked against.
  if (sizeOf(m_buffers) > 0) doc["buffers"] = Json::array({{{"byteLength", m_bufferLength}}});
  // The importer only needs the material slots to exist; their looks are read from the original JSON.
  if (sizeOf(m_materials) > 0) {
    Json materials = Json::array();
    for (std::size_t i = 0; i < sizeOf(m_materials); ++i) materials.push_back({{"name", std::to_string(i)}});
    doc["materials"] = std::move(materials);
  }
  return doc;
}

// Writes header, JSON chunk and, when there is data, BIN chunk. Both chunks are padded to 4 bytes,
// the text with spaces, which are valid JSON, and the binary part with zeros.
std::vector<std::uint8_t> pack(const Json& doc, std::span<const std::uint8_t> bin) {
  std::string text = doc.dump();
  while (text.size() % 4 != 0) text.push_back(' ');
  const std::size_t binSize = (bin.size() + 3) / 4 * 4;
  // The size must be known before writing, as the header carries it. A text of 20 bytes and 8
  // bytes of data give 12 + 8 + 20 + 8 + 8 = 56.
  const std::size_t total = kHeaderSize + kChunkHeaderSize + text.size() + (bin.empty() ? 0 : kChunkHeaderSize + binSize);
  std::vector<std::uint8_t> out;
  out.reserve(total);
  writeU32(out, kMagic);
  writeU32(out, 2);
  writeU32(out, static_cast<std::uint32_t>(total));
  writeU32(out, static_cast<std::uint32_t>(text.size()));
  writeU32(out, kJsonChunk);
  out.insert(out.end(), text.begin(), text.end());
  if (!bin.empty()) {
    writeU32(out, static_cast<std::uint32_t>(binSize));
    writeU32(out, kBinChunk);
    out.insert(out.end(), bin.begin(), bin.end());
    // Everything but the padding has been written by now, so growing to the total adds just the
    // missing 0 to 3 zero bytes.
    out.resize(total, 0);
  }
  return out;
}

// The counterpart of Checker::fail() for the steps before a Checker exists.
bool refuse(std::string& error, std::string reason) {
  error = std::move(reason);
  return false;
}

}  // namespace

// On success `out` is complete and `error` is left as it was; on failure `error` holds the reason
// and `out` may be partly filled. out.bin is a view into `data`, so the caller must keep those
// bytes alive as long as it uses the contents, while out.cleaned holds its own copy.
bool checkGlb(const std::uint8_t* data, std::size_t size, const ModelLimits& limits, GlbContents& out,
              std::string& error) {
  out = GlbContents();
  if (size > limits.maxBytes)
    return refuse(error, std::to_string(size) + " bytes (at most " + std::to_string(limits.maxBytes) + ")");
  if (!data || size < kHeaderSize) return refuse(error, "too short for a binary glTF header");
  if (readU32(data) != kMagic) return refuse(error, "not a binary glTF file (no \"glTF\" magic)");
  if (readU32(data + 4) != 2) return refuse(error, "binary glTF version " + std::to_string(readU32(data + 4)) + ", not 2");
  // An exact match is required, so both truncated files and files with trailing bytes are refused.
  if (readU32(data + 8) != size)
    return refuse(error, "declares " + std::to_string(readU32(data + 8)) + " bytes but holds " + std::to_string(size));

  std::span<const std::uint8_t> jsonText;
  std::size_t offset = kHeaderSize;
  // The offset stays at or below size on each round, which keeps the subtractions below from
  // wrapping. A 40-byte file with one JSON chunk of 20 bytes goes from 12 to 20 to 40 and ends.
  for (int chunk = 0; offset < size; ++chunk) {
    if (size - offset < kChunkHeaderSize) return refuse(error, "a chunk header is cut off");
    const std::uint32_t length = readU32(data + offset);
    const std::uint32_t type = readU32(data + offset + 4);
    offset += kChunkHeaderSize;
    if (length % 4 != 0) return refuse(error, "chunk " + std::to_string(chunk) + " is not 4-byte aligned");
    if (length > size - offset) return refuse(error, "chunk " + std::to_string(chunk) + " reaches past the end");
    std::span<const std::uint8_t> bytes(data + offset, length);
    if (chunk == 0) {
      if (type != kJsonChunk) return refuse(error, "the first chunk is not JSON");
      jsonText = bytes;
    } else if (type == kBinChunk) {
      // The BIN chunk counts only directly after the JSON, so one that follows an extension chunk,
      // or a second one, is refused.
      if (chunk != 1) return refuse(error, "a BIN chunk out of place");
      out.bin = bytes;
    } else if (type == kJsonChunk) {
      return refuse(error, "a second JSON chunk");
    }   // other chunk types are for extensions and skipped
    offset += length;
  }
  // Catches both a file that is just a header and a JSON chunk of length 0.
  if (jsonText.empty()) return refuse(error, "no JSON chunk");
  // Measured before parsing, so that text nested too deeply is turned down before a document is
  // built from it.
  if (jsonDepth(jsonText.data(), jsonText.size()) > kMaxJsonDepth) return refuse(error, "JSON nested too deep");
  // The last argument turns exceptions off; broken text gives a discarded value instead, tested on
  // the next line.
  out.json = Json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
  if (out.json.is_discarded()) return refuse(error, "the JSON chunk is not JSON");

  Checker checker(limits, out, error);
  if (!checker.run()) return false;
  out.cleaned = pack(checker.cleaned(), out.bin);
  return true;
}

// The bytes of one buffer view, for data the reduced copy no longer describes, such as images. The
// result points into the same memory as contents.bin. An index past the list, a missing list or a
// range outside the data gives an empty span.
std::span<const std::uint8_t> glbViewBytes(const GlbContents& contents, std::size_t view) {
  const auto views = contents.json.find("bufferViews");
  if (views == contents.json.end() || view >= views->size()) return {};
  const Json& item = (*views)[view];
  const std::uint64_t offset = item.value("byteOffset", std::uint64_t{0});
  const std::uint64_t length = item.value("byteLength", std::uint64_t{0});
  // Tested again here because the numbers come straight from the JSON. With 120 bytes of data,
  // offset 100 and length 50 leave 20 and give an empty span, not a shortened one.
  if (offset > contents.bin.size() || length > contents.bin.size() - offset) return {};
  return contents.bin.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
}

}  // namespace engine
