/*
 * Compiles a pattern once and runs it over UTF-8 texts. The constructor stores the compiled
 * pattern in Impl; each query then converts its text to UTF-16 and takes a new matcher from Impl,
 * so search position is never shared between calls.
 */
#include "framework/utils/IcuRegex.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <stdexcept>

#include "platform/core/Format.h"

struct IcuRegex::Impl {
  std::unique_ptr<icu::RegexPattern> pattern;

  // The matcher refers to text instead of copying it, so callers keep the converted string in a
  // local that outlives the matcher.
  std::unique_ptr<icu::RegexMatcher> matcher(const icu::UnicodeString& text) const {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> m(pattern->matcher(text, status));
    if (U_FAILURE(status)) throw std::runtime_error(core::format("regex matcher: {0}", u_errorName(status)));
    return m;
  }
};

IcuRegex::IcuRegex(std::string_view pattern) : m_impl(std::make_unique<Impl>()) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError where{};
  auto source = icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size())));
  // Unix lines: only "\n" ends a line, as in .NET.
  m_impl->pattern.reset(icu::RegexPattern::compile(source, UREGEX_UNIX_LINES, where, status));
  if (U_FAILURE(status))
    throw std::invalid_argument(core::format("bad regular expression \"{0}\": {1}", pattern, u_errorName(status)));
}

// Defined here because unique_ptr can delete Impl only where that type is complete.
IcuRegex::~IcuRegex() = default;

namespace {
icu::UnicodeString utf16(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}
}  // namespace

bool IcuRegex::isMatch(std::string_view text) const {
  auto source = utf16(text);
  auto m = m_impl->matcher(source);
  UErrorCode status = U_ZERO_ERROR;
  bool found = m->find(0, status);
  return U_SUCCESS(status) && found;
}

std::vector<std::string> IcuRegex::matches(std::string_view text) const {
  auto source = utf16(text);
  auto m = m_impl->matcher(source);
  std::vector<std::string> out;
  UErrorCode status = U_ZERO_ERROR;
  // Each find resumes after the previous match: "\d+" over "12 and 345" yields "12", then "345".
  while (m->find(status) && U_SUCCESS(status)) {
    std::string piece;
    m->group(status).toUTF8String(piece);
    out.push_back(std::move(piece));
  }
  return out;
}
