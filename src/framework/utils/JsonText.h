#pragma once
// Parsing JSON text that comes from outside (reply bodies, lesson
// documents, downloaded lists). nlohmann's lexer takes a NUL byte for the
// end of the input, so `{"code":200}` followed by NUL and an error page
// would read as the object alone: a text holding NUL is refused as not
// JSON before it is parsed. A number beyond every numeric type (1e999) is
// told apart from text that is not JSON, so the report says what is wrong.
//
//   JsonText parsed = JsonText::Parse(body);
//   if (parsed.problem != JsonText::Problem::None) ...parsed.detail...

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

struct JsonText {
  enum class Problem { None, NotJson, OutOfRange };

  nlohmann::json value;              // the parsed value; null unless problem is None
  Problem problem = Problem::None;
  std::string detail;                // why the text was refused (nlohmann's message); "" when it read

  /// The whole of `text` as one JSON value, or why it is none. Never throws.
  static JsonText Parse(std::string_view text) {
    JsonText out;
    if (text.find('\0') != std::string_view::npos) {
      out.problem = Problem::NotJson;
      out.detail = "the text holds a NUL byte";
      return out;
    }
    try {
      out.value = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::out_of_range& error) {
      out.problem = Problem::OutOfRange;
      out.detail = error.what();
    } catch (const nlohmann::json::exception& error) {
      out.problem = Problem::NotJson;
      out.detail = error.what();
    }
    return out;
  }
};
