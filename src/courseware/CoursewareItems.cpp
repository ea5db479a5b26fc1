#include "courseware/CoursewareItems.h"

#include <climits>
#include <cstdint>
#include <string>

#include "courseware/CoursewareBehavior.h"
#include "courseware/behaviours/NpcBehavior.h"
#include "framework/utils/JsonDataExtension.h"
#include "framework/utils/StringExtension.h"
#include "framework/utils/ValueFormatError.h"
#include "platform/core/Log.h"

int ReadItemType(const nlohmann::json& item, std::string_view what, std::size_t index) {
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

KeyPoses ReadKeyPoses(const nlohmann::json& item, const char* owner, const std::string& behaviorId) {
  KeyPoses poses;
  poses.positions = ReadRequiredArray<glm::vec3>(item, "positions", owner, behaviorId,
                                                 [](const std::string& text) { return StringExtension::ToVector3(text); });
  poses.rotations = ReadRequiredArray<glm::quat>(item, "rotations", owner, behaviorId, [](const std::string& text) {
    return StringExtension::ToQuaternion(text);
  });
  return poses;
}
