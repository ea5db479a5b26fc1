#pragma once
// Reading the items of a courseware document: the bounds a downloaded
// document must keep, and the type code of an item. The type code, unlike
// the other keys, is read directly: it must be a JSON integer in the 32-bit
// range; anything else (no "type", a text, a fraction, an item that is not
// an object) makes the document malformed.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "framework/utils/ValueFormatError.h"

/// An item of a known type that cannot be played (a keyframe move with too
/// few poses): the reader logs its message and skips the item, and the rest
/// of the document is used. Other ValueFormatErrors fail the whole document.
class MalformedItemError : public ValueFormatError {
 public:
  using ValueFormatError::ValueFormatError;
};

/// The bounds of a courseware document. A lesson is downloaded content: a
/// few kilobytes of gzip can unfold into composites nested thousands deep
/// (whose reading would recurse once per level), a pass that never ends or
/// more objects than a lesson ever needs. A document beyond any of these is
/// refused whole, before anything of it is built.
namespace CoursewareLimits {
/// Composites inside composites: a top-level composite is level 1 (as deep as package templates may nest).
inline constexpr int kMaxNesting = 32;
/// "totalFrame", 0 up to this: one hour at ten frames a second.
inline constexpr int kMaxTotalFrame = 36000;
/// Items of "elements".
inline constexpr std::size_t kMaxElements = 1000;
/// Behaviour items of every list: "behaviors", the children of composites at any level, and "npcBehaviors".
inline constexpr std::size_t kMaxBehaviors = 20000;
/// Arrays and objects inside one another anywhere in the text: the composites'
/// levels (two each: the item and its list) and room for the items' own values.
inline constexpr int kMaxTextDepth = 2 * kMaxNesting + 16;
}  // namespace CoursewareLimits

/// Throws ValueFormatError when the parsed document `document` (an object)
/// goes beyond CoursewareLimits in its composites' nesting or its item counts.
/// Walks the document without recursing, so any depth is safe to check.
void CheckDocumentBounds(const nlohmann::json& document);
/// Throws ValueFormatError when `totalFrame` is negative or above kMaxTotalFrame.
void CheckTotalFrame(int totalFrame);

class CoursewareBehavior;
class NpcBehavior;

/// The behaviour factory's answer for an item. An unplayable item is logged
/// with its own message and gives null with `skipped` set; an unknown type
/// gives null with `skipped` clear (the caller logs it as unknown).
std::unique_ptr<CoursewareBehavior> CreateBehaviorItem(int type, const nlohmann::json& item, bool& skipped);
/// The same answer for an item of "npcBehaviors".
std::unique_ptr<NpcBehavior> CreateNpcBehaviorItem(int type, const nlohmann::json& item, bool& skipped);

/// The item's "type"; throws ValueFormatError naming `what` and `index` when it is missing or not an integer.
int ReadItemType(const nlohmann::json& item, std::string_view what, std::size_t index);

/// The "positions" and "rotations" texts of a keyframed item, read as
/// vectors and quaternions. A missing key, a null or a value that is not an
/// array makes the document malformed: the ValueFormatError names `owner`
/// (the class) and the behaviour's id. Fewer than two entries are the
/// caller's to judge.
struct KeyPoses {
  std::vector<glm::vec3> positions;
  std::vector<glm::quat> rotations;
};
KeyPoses ReadKeyPoses(const nlohmann::json& item, const char* owner, const std::string& behaviorId);
