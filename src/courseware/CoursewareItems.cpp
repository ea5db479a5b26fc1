/*
 * Guards a courseware document while it is being turned into behaviours. The size and nesting
 * check runs on the parsed JSON before anything is built from it; type codes are then read one
 * item at a time, and the factory wrappers turn a type and its item into an object. Errors take
 * two ways: a ValueFormatError passes up and ends the reading, while its subclass
 * MalformedItemError is caught here, logged and reported through a flag so that the caller can go
 * on with the next item.
 */
#include "courseware/CoursewareItems.h"

#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "courseware/CoursewareBehavior.h"
#include "courseware/behaviours/NpcBehavior.h"
#include "framework/utils/JsonDataExtension.h"
#include "framework/utils/StringExtension.h"
#include "framework/utils/ValueFormatError.h"
#include "platform/core/Log.h"

namespace {

// Gives a pointer into `owner`, valid as long as that JSON is unchanged; a missing key and a value
// of another kind both give null, so a caller treats them as no list.
const nlohmann::json* ListOf(const nlohmann::json& owner, const char* key) {
  auto it = owner.find(key);
  return it != owner.end() && it->is_array() ? &*it : nullptr;
}

// Compared in 64 bits, so 4294967395 (2^32 + 99) is not cut down to 99 and taken for a composite.
// Malformed items just answer false; ReadItemType reports them later.
bool IsComposite(const nlohmann::json& item) {
  if (!item.is_object()) return false;
  auto type = item.find("type");
  return type != item.end() && type->is_number_integer() && type->get<std::int64_t>() == 99;
}

}  // namespace

void CheckDocumentBounds(const nlohmann::json& document) {
  using namespace CoursewareLimits;
  if (!document.is_object()) return;
  if (const auto* elements = ListOf(document, "elements"); elements && elements->size() > kMaxElements)
    throw ValueFormatError("courseware document has more than " + std::to_string(kMaxElements) + " elements");
  std::size_t behaviors = 0;
  // One running total over every list, so many short lists are refused like one long one: a sum of
  // 20000 passes, 20001 throws.
  auto count = [&](std::size_t items) {
    behaviors += items;
    if (behaviors > kMaxBehaviors)
      throw ValueFormatError("courseware document has more than " + std::to_string(kMaxBehaviors) + " behaviours");
  };
  if (const auto* npc = ListOf(document, "npcBehaviors")) count(npc->size());
  // Behaviour lists still to walk, each with the level of the composite that
  // holds it (0 for the top list): a stack, not recursion, so a hostile depth
  // costs nothing before it is refused.
  std::vector<std::pair<const nlohmann::json*, int>> lists;
  if (const auto* top = ListOf(document, "behaviors")) lists.emplace_back(top, 0);
  while (!lists.empty()) {
    // The pair is copied out before the pop, which would leave a reference dangling.
    auto [list, level] = lists.back();
    lists.pop_back();
    count(list->size());
    for (const auto& item : *list) {
      if (!IsComposite(item)) continue;
      // A composite in the top list has level 0 + 1 = 1, and one at level 32 still passes; the
      // next one inside it throws, even when it has no children.
      if (level + 1 > kMaxNesting)
        throw ValueFormatError("courseware document nests composite behaviours deeper than " +
                               std::to_string(kMaxNesting) + " levels");
      if (const auto* children = ListOf(item, "subBehaviors")) lists.emplace_back(children, level + 1);
    }
  }
}

void CheckTotalFrame(int totalFrame) {
  if (totalFrame < 0 || totalFrame > CoursewareLimits::kMaxTotalFrame)
    throw ValueFormatError("courseware document's \"totalFrame\" " + std::to_string(totalFrame) + " is not within 0 to " +
                           std::to_string(CoursewareLimits::kMaxTotalFrame));
}

int ReadItemType(const nlohmann::json& item, std::string_view what, std::size_t index) {
  // Throws on every path, so the checks below need no return after it and may use `it` freely once
  // it is known to exist.
  auto fail = [&](const char* why) {
    std::string message(what);
    message += " item ";
    message += std::to_string(index);
    message += ": ";
    message += why;
    throw ValueFormatError(message);
  };
  if (!item.is_object()) fail("not an object");
  auto it = item.find("type");
  if (it == item.end()) fail("no \"type\"");
  // Unsigned values are tested first and in their own type: 18446744073709551615 read as a signed
  // 64-bit number would turn into -1 and slip through the range check below.
  if (it->is_number_unsigned()) {
    if (it->get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)) fail("\"type\" out of range");
    return static_cast<int>(it->get<std::uint64_t>());
  }
  if (!it->is_number_integer()) fail("\"type\" is not an integer");
  std::int64_t value = it->get<std::int64_t>();
  if (value < INT_MIN || value > INT_MAX) fail("\"type\" out of range");
  return static_cast<int>(value);
}

namespace {

// Only MalformedItemError is caught; any other ValueFormatError leaves through here and fails the
// document. `skipped` is cleared first, so a null with the flag clear can only come from the
// factory itself.
template <class Make>
auto CreateOrSkip(Make make, bool& skipped) -> decltype(make()) {
  skipped = false;
  try {
    return make();
  } catch (const MalformedItemError& error) {
    core::Log::error(error.what());
    skipped = true;
    return nullptr;
  }
}

}  // namespace

std::unique_ptr<CoursewareBehavior> CreateBehaviorItem(int type, const nlohmann::json& item, bool& skipped) {
  return CreateOrSkip([&] { return CoursewareBehavior::Create(type, item); }, skipped);
}

std::unique_ptr<NpcBehavior> CreateNpcBehaviorItem(int type, const nlohmann::json& item, bool& skipped) {
  return CreateOrSkip([&] { return NpcBehavior::CreateOrThrow(type, item); }, skipped);
}

namespace {

// Each entry is turned into text before `read` parses it. An empty array passes and gives an empty
// vector.
template <class T, class Read>
std::vector<T> ReadRequiredArray(const nlohmann::json& item, const char* key, const char* owner,
                                 const std::string& behaviorId, Read read) {
  if (!JsonDataExtension::ContainsKey(item, key) || !item.at(key).is_array()) {
    std::string message = owner;
    message += " needs \"";
    message += key;
    message += "\" as an array: ";
    message += behaviorId;
    throw ValueFormatError(message);
  }
  std::vector<T> values;
  for (const auto& entry : item.at(key)) values.push_back(read(JsonDataExtension::TextForm(entry)));
  return values;
}

}  // namespace

// Positions are read first, so when both keys are bad the error names that one. The two lengths
// are not compared here.
KeyPoses ReadKeyPoses(const nlohmann::json& item, const char* owner, const std::string& behaviorId) {
  KeyPoses poses;
  poses.positions = ReadRequiredArray<glm::vec3>(item, "positions", owner, behaviorId,
                                                 [](const std::string& text) { return StringExtension::ToVector3(text); });
  poses.rotations = ReadRequiredArray<glm::quat>(item, "rotations", owner, behaviorId, [](const std::string& text) {
    return StringExtension::ToQuaternion(text);
  });
  return poses;
}
