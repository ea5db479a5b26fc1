#pragma once
// JsonDataExtension: reading fields of JSON documents with the caller's
// default, and writing records and lists as JSON.
//
// Reading (any nlohmann JSON type; a pointer may be null for "no data"):
//   ContainsKey(data, key)   data is an object holding key with a non-null value
//   ParseData<T>(jd, key, d) d when jd is null or not an object, lacks key
//                            or holds null under it; otherwise the value's
//                            text form (TextForm) converted to T:
//     T = std::string  the text form as it is
//     T = int          spaces around, an optional sign, digits
//     T = bool         "True" or "False" in any letter case, spaces around
//   Cases: a JSON true reads as "True" (and so as the bool true); a JSON
//   text "7" reads as the int 7; a double 10.0 has the text form "10" and so
//   reads as an int; 1.5 (a number or a text) read as an int fails; a word
//   read as a bool fails. A value that does not convert throws
//   ValueFormatError naming the key; a missing key or a null never fails.
//
// Text form (TextForm): a text is itself, a boolean "True" / "False", an
// integer its decimal digits, a double its general form with up to 15
// significant digits (NumberText, "" format): 10.0 -> "10", 0.5 -> "0.5",
// 1e20 -> "1E+20". Objects and arrays have none: ValueFormatError.
//
// Writing (nlohmann::ordered_json, so keys stay in the order written):
//   a record (a type with jsonFields(), see JsonField.h) is an object with
//   its keys in declaration order; std::optional is null while empty (this
//   is how a text that is not set is written as null); texts are strings,
//   bool a boolean, integers and enums numbers, float and double numbers,
//   sequences (std::vector, std::array, ...) arrays, JSON values as they are.
//   JsonTransferString gives the compact text, {"phone":null,"type":1};
//   texts are written as UTF-8, invalid bytes as U+FFFD.

#include <concepts>
#include <cstdint>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "framework/utils/JsonField.h"
#include "framework/utils/ValueFormatError.h"

namespace JsonDataExtensionDetail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
concept Record = requires { T::jsonFields(); };
template <class T>
concept Json = nlohmann::detail::is_basic_json<T>::value;

std::string doubleText(double value);                                // general form, 15 digits
int intOfText(std::string_view key, const std::string& text);        // throws naming the key
bool boolOfText(std::string_view key, const std::string& text);      // throws naming the key
[[noreturn]] void noTextForm(std::string_view typeName);
}  // namespace JsonDataExtensionDetail

class JsonDataExtension {
 public:
  template <JsonDataExtensionDetail::Json J>
  static bool ContainsKey(const J* data, std::string_view key) {   // present, an object, key held, not null
    if (!data || !data->is_object()) return false;
    auto it = data->find(key);
    return it != data->end() && !it->is_null();
  }
  template <JsonDataExtensionDetail::Json J>
  static bool ContainsKey(const J& data, std::string_view key) { return ContainsKey(&data, key); }

  template <class T, JsonDataExtensionDetail::Json J>
  static T ParseData(const J* jd, std::string_view key, std::type_identity_t<T> defaultValue) {
    static_assert(std::same_as<T, std::string> || std::same_as<T, int> || std::same_as<T, bool>,
                  "ParseData reads texts, 32-bit integers and booleans");
    if (!ContainsKey(jd, key)) return defaultValue;
    std::string text = TextForm(*jd->find(key));
    if constexpr (std::same_as<T, std::string>) return text;
    else if constexpr (std::same_as<T, int>) return JsonDataExtensionDetail::intOfText(key, text);
    else return JsonDataExtensionDetail::boolOfText(key, text);
  }
  template <class T, JsonDataExtensionDetail::Json J>
  static T ParseData(const J& jd, std::string_view key, std::type_identity_t<T> defaultValue) {
    return ParseData<T>(&jd, key, std::move(defaultValue));
  }

  template <JsonDataExtensionDetail::Json J>
  static std::string TextForm(const J& value) {                     // see above; null gives ""
    switch (value.type()) {
      case nlohmann::json::value_t::string: return value.template get_ref<const typename J::string_t&>();
      case nlohmann::json::value_t::boolean: return value.template get<bool>() ? "True" : "False";
      case nlohmann::json::value_t::number_integer: return std::to_string(value.template get<std::int64_t>());
      case nlohmann::json::value_t::number_unsigned: return std::to_string(value.template get<std::uint64_t>());
      case nlohmann::json::value_t::number_float: return JsonDataExtensionDetail::doubleText(value.template get<double>());
      case nlohmann::json::value_t::null: return "";
      default: JsonDataExtensionDetail::noTextForm(value.type_name());
    }
  }

  template <class T>
  static std::string JsonTransferString(const T& obj) {             // compact JSON text of a record or value
    return ToJsonValue(obj).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }

  template <std::ranges::input_range List>
  static nlohmann::ordered_json ToJsonArray(const List& sourceList) {   // a new array, elements in order
    auto array = nlohmann::ordered_json::array();
    for (const auto& element : sourceList) array.push_back(ToJsonValue(element));
    return array;
  }

  template <class T>
  static nlohmann::ordered_json ToJsonValue(const T& value) {       // one value as the writer writes it
    using namespace JsonDataExtensionDetail;
    if constexpr (Record<T>) {
      auto object = nlohmann::ordered_json::object();
      std::apply([&](const auto&... field) { ((object[field.name] = ToJsonValue(value.*(field.member))), ...); },
                 T::jsonFields());
      return object;
    } else if constexpr (Json<T>) {
      return nlohmann::ordered_json(value);
    } else if constexpr (IsOptional<T>::value) {
      return value ? ToJsonValue(*value) : nlohmann::ordered_json(nullptr);
    } else if constexpr (std::convertible_to<const T&, std::string_view>) {
      return std::string(std::string_view(value));
    } else if constexpr (std::is_enum_v<T>) {
      return static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_arithmetic_v<T>) {
      return value;
    } else if constexpr (std::ranges::input_range<T>) {
      return ToJsonArray(value);
    } else {
      static_assert(sizeof(T) == 0, "no JSON form for this type: give the record a jsonFields()");
    }
  }
};
