#pragma once
// Records written and read as JSON objects by their field lists: a record
// lists its fields in `static auto fields()` as Field{name, &Record::member}
// in the order their keys are written. Reading takes the keys it knows
// (missing ones and null keep the default) and throws RecordError for a
// value of the wrong type, naming the key.

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>
#include <nlohmann/json.hpp>

namespace devserver {

using Json = nlohmann::ordered_json;

struct RecordError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

template <class T, class M>
struct Field {
  const char* name;
  M T::*member;
};

template <class T>
concept IsRecord = requires { T::fields(); };

template <class T>
Json toJson(const T& value) {
  if constexpr (IsRecord<T>) {
    Json json = Json::object();
    std::apply([&](auto... field) { ((json[field.name] = toJson(value.*(field.member))), ...); }, T::fields());
    return json;
  } else if constexpr (std::is_same_v<T, std::string> || std::is_arithmetic_v<T>) {
    return Json(value);
  } else {
    Json json = Json::array();
    for (const auto& item : value) json.push_back(toJson(item));
    return json;
  }
}

template <class T>
void fromJson(const Json& json, T& into, const std::string& where) {
  auto wrong = [&](const char* what) { throw RecordError(where + " is not " + what); };
  if constexpr (IsRecord<T>) {
    if (!json.is_object()) wrong("an object");
    std::apply(
        [&](auto... field) {
          (
              [&] {
                auto found = json.find(field.name);
                if (found != json.end() && !found->is_null()) fromJson(*found, into.*(field.member), where + "." + field.name);
              }(),
              ...);
        },
        T::fields());
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!json.is_boolean()) wrong("true or false");
    into = json.get<bool>();
  } else if constexpr (std::is_integral_v<T>) {
    if (!json.is_number_integer()) wrong("an integer");
    if (json.is_number_unsigned() ? json.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<T>::max())
                                  : json.get<std::int64_t>() < std::int64_t(std::numeric_limits<T>::min()) ||
                                        json.get<std::int64_t>() > std::int64_t(std::numeric_limits<T>::max()))
      wrong("in range");
    into = static_cast<T>(json.get<std::int64_t>());
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!json.is_number()) wrong("a number");
    into = json.get<T>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!json.is_string()) wrong("a text");
    into = json.get<std::string>();
  } else {
    if (!json.is_array()) wrong("a list");
    into.clear();
    for (std::size_t i = 0; i < json.size(); ++i) {
      typename T::value_type item{};
      fromJson(json[i], item, where + "[" + std::to_string(i) + "]");
      into.push_back(std::move(item));
    }
  }
}

}  // namespace devserver
