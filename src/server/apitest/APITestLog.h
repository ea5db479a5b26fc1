#pragma once
// The reply logging shared by every section of the API test screen: the
// lines of the form "[ConnectSuccessed] {name} Unknown Error, Code {0}" and
// "[ConnectFailed] {name} {0}", the "{0}"-style line builder, and the
// stand-ins written in place of personal data, since these lines go to a
// device log that others may read.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace APITestLog {

/// `pattern` with each "{n}" replaced by the n-th argument.
std::string Format(std::string_view pattern, std::initializer_list<std::string> args);

std::string Text(int value);                              // plain decimal
std::string Text(std::int64_t value);                     // plain decimal
std::string Text(bool value);                             // "True" or "False"
std::string Text(double value);                           // the shortest form the game writes ("G")
std::string Text(const std::optional<std::string>& value);   // none prints as nothing

/// A phone number as the user page shows it (MineTexts::MaskPhone).
std::string Phone(const std::string& phone);
/// What stands in a line for a contact name, a detail address or a messaging-app id or name.
inline constexpr const char* kHidden = "***";
/// What stands in a line for an SMS code.
inline constexpr const char* kHiddenCode = "******";

/// `text` as a whole number; none (with an error line naming `what`) when it is not one.
std::optional<int> ParseWhole(std::string_view what, const std::string& text);

/// An info and an error line.
void Info(const std::string& line);
void Error(const std::string& line);
/// "[ConnectSuccessed] {logName} Unknown Error, Code {code}" (error).
void UnknownError(std::string_view logName, int code);
/// "[ConnectFailed] {logName} {text}" (error).
void Failed(std::string_view logName, const std::string& text);

/// A section whose reply has only its head: "[ConnectSuccessed] {logName} {msg}" on 200, else UnknownError.
template <class Reply>
void Message(std::string_view logName, const Reply& reply) {
  if (!reply.isSuccessed()) {
    UnknownError(logName, reply.code);
    return;
  }
  Info("[ConnectSuccessed] " + std::string(logName) + " " + reply.msg);
}

}  // namespace APITestLog
