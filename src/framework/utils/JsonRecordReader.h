#pragma once
// Reading JSON into records, the way replies of the server are read: the
// fields of a record (its jsonFields(), see JsonField.h) whose names are
// keys of the object are filled; keys the record lacks are skipped; a
// field whose key is missing or null keeps its default. A value of the
// wrong shape fails the whole read with ValueFormatError (a text where a
// number belongs, a fraction for an integer, an object for a list).
//
//   auto reply = JsonRecordReader::FromText<GetUserInfoResponse>(body);
//
// Integers accept JSON integers and doubles with no fraction in range;
// floating fields any number their type can hold; bool only true and false; texts only JSON
// strings; std::optional is empty for null; sequences read JSON arrays;
// a JSON value field takes the value as it is.

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/utils/JsonDataExtension.h"
#include "framework/utils/JsonText.h"

class JsonRecordReader {
 public:
  template <class T>
  static T FromText(std::string_view text) {                  // throws ValueFormatError (also for NUL in the text)
    JsonText parsed = JsonText::Parse(text);
    if (parsed.problem == JsonText::Problem::OutOfRange) throw ValueFormatError("the reply holds a number out of range");
    if (parsed.problem != JsonText::Problem::None) throw ValueFormatError("the reply is not JSON");
    T out{};
    Read(parsed.value, out, "reply");
    return out;
  }

  template <class T>
  static void Read(const nlohmann::json& value, T& out, std::string_view where) {
    using namespace JsonDataExtensionDetail;
    if (value.is_null()) return;   // keeps the default
    if constexpr (Record<T>) {
      if (!value.is_object()) fail(where, "an object");
      std::apply(
          [&](const auto&... field) {
            (readField(value, out, field), ...);
          },
          T::jsonFields());
    } else if constexpr (Json<T>) {
      out = value;
    } else if constexpr (IsOptional<T>::value) {
      typename T::value_type inner{};
      Read(value, inner, where);
      out = std::move(inner);
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!value.is_string()) fail(where, "a text");
      out = value.get<std::string>();
    } else if constexpr (std::is_same_v<T, bool>) {
      if (!value.is_boolean()) fail(where, "true or false");
      out = value.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
      std::underlying_type_t<T> raw{};
      Read(value, raw, where);
      out = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
      out = integer<T>(value, where);
    } else if constexpr (std::is_floating_point_v<T>) {
      if (!value.is_number()) fail(where, "a number");
      const double d = value.get<double>();
      // Narrowing a finite double beyond the field's range is undefined, not infinity.
      if (std::isfinite(d) && std::abs(d) > static_cast<double>(std::numeric_limits<T>::max()))
        fail(where, "a number in range");
      out = static_cast<T>(d);
    } else if constexpr (requires(T t) { t.push_back(std::declval<typename T::value_type>()); }) {
      if (!value.is_array()) fail(where, "a list");
      T list;
      for (const auto& element : value) {
        typename T::value_type item{};
        Read(element, item, where);
        list.push_back(std::move(item));
      }
      out = std::move(list);
    } else {
      static_assert(sizeof(T) == 0, "no JSON reading for this type: give the record a jsonFields()");
    }
  }

 private:
  template <class T, class Field>
  static void readField(const nlohmann::json& object, T& out, const Field& field) {
    auto it = object.find(field.name);
    if (it != object.end()) Read(*it, out.*(field.member), field.name);
  }

  template <class T>
  static T integer(const nlohmann::json& value, std::string_view where) {
    if (value.is_number_integer()) {
      if (value.is_number_unsigned()) {
        auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) fail(where, "an integer in range");
        return static_cast<T>(u);
      }
      auto i = value.get<std::int64_t>();
      if constexpr (std::is_signed_v<T>) {
        if (i < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            i > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
          fail(where, "an integer in range");
      } else if (i < 0) {
        fail(where, "an integer in range");
      }
      return static_cast<T>(i);
    }
    if (value.is_number_float()) {
      double d = value.get<double>();
      // The upper bound is 2^digits itself: the largest 64-bit value rounds up
      // to it as a double, and converting 2^63 or 2^64 would be undefined.
      const double upper = std::ldexp(1.0, std::numeric_limits<T>::digits);
      if (std::trunc(d) != d || d < static_cast<double>(std::numeric_limits<T>::min()) || d >= upper)
        fail(where, "an integer");
      return static_cast<T>(d);
    }
    fail(where, "an integer");
  }

  [[noreturn]] static void fail(std::string_view where, const char* expected) {
    std::string message = "'";
    message.append(where).append("' is not ").append(expected);
    throw ValueFormatError(message);
  }
};
