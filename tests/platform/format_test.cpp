// Positional text formatting and the text form of values.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Format.h"

namespace {

// Runs core::format over two tables of cases: one keeps the arguments and varies the pattern, the
// other passes values of different types through a simple pattern.
enum class Suit { Hearts = 2 };

TEST(FormatTest, PatternsWithFixedArguments) {
  struct Case {
    const char* pattern;
    const char* expected;
  };
  // Arguments: {0} = "cat", {1} = 3, {2} = true.
  const std::vector<Case> cases{
      {"{0} has {1} lives", "cat has 3 lives"},
      {"{1}{0}{1}", "3cat3"},
      {"{2}", "True"},
      {"no fields", "no fields"},
      {"", ""},
      {"{{0}}", "{0}"},
      {"{{{0}}}", "{cat}"},
      {"}}{{", "}{"},
      {"{3} and {10}", "{3} and {10}"},
      {"{x} {} {-1} { 0}", "{x} {} {-1} { 0}"},
      {"{0", "{0"},
      {"0}", "0}"},
      {"{0}{", "cat{"},
  };
  // Doubled braces are read from the left: in {{{0}}} the first pair gives {, then {0} gives cat,
  // and the last pair gives }. With three arguments, {3} has no value and stays as written.
  for (const auto& c : cases) EXPECT_EQ(core::format(c.pattern, "cat", 3, true), c.expected) << c.pattern;
}

TEST(FormatTest, TextFormOfValues) {
  struct Case {
    std::string actual;
    const char* expected;
  };
  // Floats are written at their own precision, so 0.1f gives 0.1 and not the longer digits of its
  // double value. An enum prints its number, and the trailing bar shows that a null C string adds
  // no text.
  const std::vector<Case> cases{
      {core::format("{0}", false), "False"},
      {core::format("{0}", true), "True"},
      {core::format("{0}", 0.1), "0.1"},
      {core::format("{0}", 0.1f), "0.1"},
      {core::format("{0}", 2.0), "2"},
      {core::format("{0}", 2.5f), "2.5"},
      {core::format("{0}", 1.0 / 3.0), "0.3333333333333333"},
      {core::format("{0}", -7), "-7"},
      {core::format("{0}", std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
      {core::format("{0}", 'x'), "x"},
      {core::format("{0}", Suit::Hearts), "2"},
      {core::format("{0}", std::string("text")), "text"},
      {core::format("{0}|", static_cast<const char*>(nullptr)), "|"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].actual, cases[i].expected) << "case " << i;
}

}  // namespace
