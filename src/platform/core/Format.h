#pragma once
// Positional text formatting in the "{0} {1}" style that the game's log
// lines and messages are written in. "{{" and "}}" stand for literal braces.
// Booleans print as "True"/"False"; floating-point values print in their
// shortest round-trip form.

#include <charconv>
#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace core {

/// Text form of one value as the format functions print it.
inline std::string toText(std::string_view s) { return std::string(s); }
inline std::string toText(const std::string& s) { return s; }
inline std::string toText(const char* s) { return s ? std::string(s) : std::string(); }
inline std::string toText(bool b) { return b ? "True" : "False"; }
inline std::string toText(char c) { return std::string(1, c); }

template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>)
std::string toText(T v) {
  return std::to_string(v);
}

template <std::floating_point T>
std::string toText(T v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

template <class T>
  requires std::is_enum_v<T>
std::string toText(T v) {
  return std::to_string(static_cast<std::underlying_type_t<T>>(v));
}

/// Replaces {0}, {1}, ... in `pattern` by the given texts; an index without a
/// value is left as written.
std::string formatTexts(std::string_view pattern, std::initializer_list<std::string> args);

/// format("{0} of {1}", 3, "four") == "3 of four".
template <class... Args>
std::string format(std::string_view pattern, const Args&... args) {
  return formatTexts(pattern, {toText(args)...});
}

}  // namespace core
