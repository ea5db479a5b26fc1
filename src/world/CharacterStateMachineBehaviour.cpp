/*
 * Converts the JSON fields on animator states into typed records. FromAnimator passes each state's
 * description to FromDescription, which reads field by field through small helpers and gives up on
 * the whole record at the first field of a wrong type. An absent field is no error and leaves the
 * default standing.
 */
#include "world/CharacterStateMachineBehaviour.h"

#include <climits>

#include "platform/engine/Animator.h"

namespace {

using Json = nlohmann::json;

// The pointer refers into `owner`, so it is valid only while that object lives unchanged.
const Json* field(const Json& owner, const char* key) {
  auto it = owner.find(key);
  return it == owner.end() ? nullptr : &*it;
}

// Returns false only for a present value that is not a string, JSON null included; an absent key
// returns true and leaves `out` untouched.
bool readText(const Json& owner, const char* key, std::string& out) {
  const Json* v = field(owner, key);
  if (!v) return true;
  if (!v->is_string()) return false;
  out = v->get<std::string>();
  return true;
}

// Integers only: a fraction or a value outside 32 bits is no enum value.
bool readInt(const Json& owner, const char* key, int& out) {
  const Json* v = field(owner, key);
  if (!v) return true;
  // The unsigned case goes first because the library's is_number_integer is also true for unsigned
  // values, and a huge one would wrap when read as signed. 99 passes; 4294967295 exceeds
  // 2147483647 and is refused; 2.0 is stored as a float and is refused too.
  if (v->is_number_unsigned()) {
    if (v->get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)) return false;
  } else if (v->is_number_integer()) {
    const std::int64_t n = v->get<std::int64_t>();
    if (n < INT_MIN || n > INT_MAX) return false;
  } else {
    return false;
  }
  out = static_cast<int>(v->get<std::int64_t>());
  return true;
}

}  // namespace

std::optional<CharacterStateMachineBehaviour> CharacterStateMachineBehaviour::FromDescription(
    const engine::StateDescription& description) {
  // find on a JSON value that is not an object finds nothing, so without the is_object test an
  // array or null would yield a record of defaults.
  if (description.kind != kKind || !description.fields.is_object()) return std::nullopt;
  const Json& f = description.fields;
  CharacterStateMachineBehaviour record;
  // An absent category or pose stays 0, which matches none of the named enumerators.
  int category = 0;
  int pose = 0;
  if (!readText(f, "clipName", record.clipName) || !readInt(f, "category", category) || !readInt(f, "pose", pose) ||
      !readText(f, "icon", record.icon) || !readText(f, "title", record.title))
    return std::nullopt;
  if (const Json* loop = field(f, "loop")) {
    if (!loop->is_boolean()) return std::nullopt;
    record.loop = loop->get<bool>();
  }
  record.category = static_cast<AnimationCategory>(category);
  record.pose = static_cast<AnimationPose>(pose);
  return record;
}

std::vector<CharacterStateMachineBehaviour> CharacterStateMachineBehaviour::FromAnimator(const engine::Animator& animator) {
  std::vector<CharacterStateMachineBehaviour> out;
  for (const engine::StateDescription* description : animator.stateDescriptions())
    if (auto record = FromDescription(*description))
      out.push_back(std::move(record).value_or(CharacterStateMachineBehaviour{}));
  return out;
}
