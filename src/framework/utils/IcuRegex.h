#pragma once
// A compiled regular expression that reads texts as .NET does: over UTF-16
// code units, with Unicode \w, \d, \s and \b (Chinese characters are word
// characters), and "$" and "\Z" also matching before a final "\n". Texts
// come and go as UTF-8. Immutable once built, so one instance may serve
// every call; a pattern that does not compile is std::invalid_argument.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class IcuRegex {
 public:
  explicit IcuRegex(std::string_view pattern);
  ~IcuRegex();
  IcuRegex(const IcuRegex&) = delete;
  IcuRegex& operator=(const IcuRegex&) = delete;

  bool isMatch(std::string_view text) const;                     // a match anywhere in the text
  std::vector<std::string> matches(std::string_view text) const;  // every match, left to right

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};
