/*
 * Turns values into text and writes the finished lines for the sections of the test screen. A
 * caller usually passes numbers and flags through Text, puts the strings into a pattern with
 * Format, and hands the result to Info or Error, which pass it on to core::Log. No state is kept
 * between calls, so they need no set order.
 */
#include "server/apitest/APITestLog.h"

#include <vector>

#include "framework/utils/NumberText.h"
#include "hud/mine/MineTexts.h"
#include "platform/core/Log.h"

namespace APITestLog {

std::string Format(std::string_view pattern, std::initializer_list<std::string> args) {
  // An initializer_list has no index operator; the copy lets a placeholder's number pick its
  // argument.
  const std::vector<std::string> values(args);
  std::string out;
  out.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{') {
      std::size_t close = pattern.find('}', i);
      // At least one character must stand between the braces, so "{}" and an unclosed "{" are
      // printed as they are.
      if (close != std::string_view::npos && close > i + 1) {
        std::size_t index = 0;
        bool digits = true;
        for (std::size_t k = i + 1; k < close; ++k) {
          if (pattern[k] < '0' || pattern[k] > '9') { digits = false; break; }
          index = index * 10 + static_cast<std::size_t>(pattern[k] - '0');
        }
        // With one argument, "{0}" is replaced while "{1}" and "{x}" stay as written. Inserted
        // text goes straight to `out` and is not scanned again, so braces inside an argument
        // remain literal.
        if (digits && index < values.size()) {
          out += values[index];
          i = close;
          continue;
        }
      }
    }
    out += pattern[i];
  }
  return out;
}

std::string Text(int value) { return std::to_string(value); }
std::string Text(std::int64_t value) { return std::to_string(value); }
std::string Text(bool value) { return value ? "True" : "False"; }
std::string Text(double value) { return NumberText::formatDouble(value, ""); }
std::string Text(const std::optional<std::string>& value) { return value.value_or(""); }

std::string Phone(const std::string& phone) { return MineTexts::MaskPhone(phone); }

std::optional<int> ParseWhole(std::string_view what, const std::string& text) {
  try {
    return NumberText::parseInt(text);
  } catch (const std::exception&) {
    Error(std::string(what) + ": \"" + text + "\" is not a whole number");
    return std::nullopt;
  }
}

void Info(const std::string& line) { core::Log::info(line); }
void Error(const std::string& line) { core::Log::error(line); }

// The tag says the connection succeeded because a reply did arrive; it is the reply's own code
// that reports the problem, as in "[ConnectSuccessed] GetRank Unknown Error, Code 500".
void UnknownError(std::string_view logName, int code) {
  Error("[ConnectSuccessed] " + std::string(logName) + " Unknown Error, Code " + Text(code));
}

void Failed(std::string_view logName, const std::string& text) {
  Error("[ConnectFailed] " + std::string(logName) + " " + text);
}

}  // namespace APITestLog
