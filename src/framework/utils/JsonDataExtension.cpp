/*
 * Converts the text form of a JSON value for JsonDataExtension's templates, and raises
 * ValueFormatError where that cannot be done.
 */
#include "framework/utils/JsonDataExtension.h"

#include "framework/utils/NumberText.h"
#include "platform/core/Format.h"

namespace JsonDataExtensionDetail {

std::string doubleText(double value) { return NumberText::formatDouble(value, ""); }

int intOfText(std::string_view key, const std::string& text) {
  // parseInt sees only the text, so its error is caught and thrown again with the key in front.
  try {
    return NumberText::parseInt(text);
  } catch (const ValueFormatError& e) {
    throw ValueFormatError(core::format("key \"{0}\": {1}", key, e.what()));
  }
}

bool boolOfText(std::string_view key, const std::string& text) {
  std::string_view s = text;
  auto isSpace = [](char c) { return c == ' ' || c == '\0' || (c >= '\t' && c <= '\r'); };
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  auto is = [&](std::string_view word) {
    if (s.size() != word.size()) return false;
    // Setting bit 0x20 lowers an ASCII letter, 'T' (0x54) to 't' (0x74), so word itself has to be
    // given in lower case.
    for (std::size_t i = 0; i < s.size(); ++i)
      if ((s[i] | 0x20) != word[i]) return false;
    return true;
  };
  if (is("true")) return true;
  if (is("false")) return false;
  throw ValueFormatError(core::format("key \"{0}\": \"{1}\" is not True or False", key, text));
}

void noTextForm(std::string_view typeName) {
  throw ValueFormatError(core::format("a JSON {0} has no text form", typeName));
}

}  // namespace JsonDataExtensionDetail
