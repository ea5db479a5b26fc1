/*
 * Fills a table of edit distances between the prefixes of two texts and reads the answer from its
 * last cell. StringComputeInit must size the table before fillMatrix runs, which the constructors
 * and the two-text overloads see to; finish then turns the last cell and the stored times into the
 * result. Computing again without a new init refills the same table, while the cell count goes on
 * growing.
 */
#include "speech/StringCompute.h"

#include <algorithm>
#include <cstdio>

#include "server/services/TextEncoding.h"

StringCompute::StringCompute() { StringComputeInit("", ""); }

StringCompute::StringCompute(const std::string& str1, const std::string& str2) { StringComputeInit(str1, str2); }

void StringCompute::StringComputeInit(const std::string& str1, const std::string& str2) {
  _ArrChar1 = TextEncoding::toUtf16(str1);
  _ArrChar2 = TextEncoding::toUtf16(str2);
  _ComputeTimes = 0;
  _Result = Result{};
  // The extra row and column stand for the empty prefix, so two empty texts still give a 1 x 1
  // table and finish has a cell to read.
  _Row = static_cast<std::int32_t>(_ArrChar1.size()) + 1;
  _Column = static_cast<std::int32_t>(_ArrChar2.size()) + 1;
  _Matrix.assign(static_cast<std::size_t>(_Row) * static_cast<std::size_t>(_Column), 0);
}

void StringCompute::Compute() {
  _BeginTime = engine::WallClock::localNow();
  fillMatrix();
  _EndTime = engine::WallClock::localNow();
  finish();
}

void StringCompute::Compute(const std::string& str1, const std::string& str2) {
  StringComputeInit(str1, str2);
  Compute();
}

void StringCompute::SpeedyCompute() {
  fillMatrix();
  finish();
}

void StringCompute::SpeedyCompute(const std::string& str1, const std::string& str2) {
  StringComputeInit(str1, str2);
  SpeedyCompute();
}

int StringCompute::Minimum(int First, int Second, int Third) { return std::min({First, Second, Third}); }

void StringCompute::fillMatrix() {
  // Reaching a prefix of j units from nothing takes j insertions, and the first column counts
  // deletions likewise.
  for (int j = 0; j < _Column; ++j) cell(0, j) = j;
  for (int i = 0; i < _Row; ++i) cell(i, 0) = i;
  for (int i = 1; i < _Row; ++i) {
    const char16_t first = _ArrChar1[static_cast<std::size_t>(i - 1)];
    for (int j = 1; j < _Column; ++j) {
      const int cost = first == _ArrChar2[static_cast<std::size_t>(j - 1)] ? 0 : 1;
      // The cell above adds a deletion, the left one an insertion, the diagonal one a substitution
      // or a free match. Going row by row, left to right, has all three ready.
      cell(i, j) = Minimum(cell(i - 1, j) + 1, cell(i, j - 1) + 1, cell(i - 1, j - 1) + cost);
      ++_ComputeTimes;
    }
  }
}

// For "cat" and "cut" the table is 4 x 4 and the distance 1, so the rate is 1 - 1/4 = 0.75. Equal
// texts give 1; the rate stays above 0 because the distance is at most the longer length.
void StringCompute::finish() {
  const int distance = cell(_Row - 1, _Column - 1);
  _Result.Difference = distance;
  // The divisor is the longer text's length plus one.
  _Result.Rate = 1.0 - static_cast<double>(distance) / static_cast<double>(std::max(_Row, _Column));
  _Result.ComputeTimes = std::to_string(_ComputeTimes);
  _Result.UseTime = TimeSpanText(_EndTime - _BeginTime);
}

// A tick is 100 ns: 15,000,000 ticks give "00:00:01.5000000", and 90,061 whole seconds give
// "1.01:01:01".
std::string StringCompute::TimeSpanText(engine::Ticks span) {
  const std::int64_t ticks = span.count();
  // Taken apart as a magnitude so that the most negative span does not overflow.
  std::uint64_t magnitude = static_cast<std::uint64_t>(ticks);
  if (ticks < 0) magnitude = ~magnitude + 1;
  constexpr std::uint64_t kPerSecond = 10'000'000;
  const std::uint64_t fraction = magnitude % kPerSecond;
  const std::uint64_t seconds = magnitude / kPerSecond;
  const auto days = static_cast<unsigned long long>(seconds / 86400);
  const auto hours = static_cast<unsigned long long>(seconds / 3600 % 24);
  const auto minutes = static_cast<unsigned long long>(seconds / 60 % 60);
  const auto secs = static_cast<unsigned long long>(seconds % 60);
  char text[80];
  int n = std::snprintf(text, sizeof text, "%s", ticks < 0 ? "-" : "");
  if (days > 0) n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), "%llu.", days);
  n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), "%02llu:%02llu:%02llu", hours, minutes, secs);
  if (fraction != 0)
    std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), ".%07llu", static_cast<unsigned long long>(fraction));
  return text;
}
