#include "courseware/CoursewareItems.h"

#include <climits>
#include <cstdint>
#include <string>

#include "courseware/CoursewareBehavior.h"
#include "courseware/behaviours/NpcBehavior.h"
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
