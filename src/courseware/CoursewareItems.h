#pragma once
// Reading the type code of a document item. Unlike the other keys it is
// read directly: it must be a JSON integer in the 32-bit range; anything
// else (no "type", a text, a fraction, an item that is not an object) makes
// the document malformed.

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
