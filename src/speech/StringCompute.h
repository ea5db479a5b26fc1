#pragma once
// StringCompute: how alike two texts are, by their edit distance
// (insertions, deletions and substitutions of single UTF-16 code units,
// each costing 1, case-sensitive) and the rate 1 - distance / (longer
// length + 1). Compute() also takes the time it used; SpeedyCompute()
// does not. The whole distance matrix is held, so memory and time grow
// with the product of the two lengths: meant for short texts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/WallClock.h"

class StringCompute {
 public:
  struct Result {
    double Rate = 0;                 // 1 - Difference / the larger of the row and column counts
    std::string ComputeTimes;        // cells computed, in decimal digits
    std::string UseTime;             // the timed span as "[-][d.]hh:mm:ss[.fffffff]"
    std::int32_t Difference = 0;     // the edit distance
  };

  StringCompute();                                              // as for two empty texts
  StringCompute(const std::string& str1, const std::string& str2);

  /// Takes the two texts, sets the cell count to 0, clears the result and sizes the matrix.
  void StringComputeInit(const std::string& str1, const std::string& str2);
  /// The timed computation of the texts taken last.
  void Compute();
  /// StringComputeInit, then Compute().
  void Compute(const std::string& str1, const std::string& str2);
  /// The same computation without taking the time (UseTime repeats the last timed span).
  void SpeedyCompute();
  /// StringComputeInit, then SpeedyCompute().
  void SpeedyCompute(const std::string& str1, const std::string& str2);
  /// The last result.
  const Result& ComputeResult() const { return _Result; }
  /// The smallest of the three.
  static int Minimum(int First, int Second, int Third);
  /// A span as .NET writes a TimeSpan: "[-][d.]hh:mm:ss", then "." and 7 digits when not whole seconds.
  static std::string TimeSpanText(engine::Ticks span);

 private:
  void fillMatrix();
  void finish();
  int& cell(int row, int column) {
    return _Matrix[static_cast<std::size_t>(row) * static_cast<std::size_t>(_Column) + static_cast<std::size_t>(column)];
  }

  std::u16string _ArrChar1;
  std::u16string _ArrChar2;
  Result _Result;
  engine::LocalTime _BeginTime{};
  engine::LocalTime _EndTime{};
  std::int32_t _ComputeTimes = 0;
  std::vector<int> _Matrix;          // _Row x _Column, row after row
  std::int32_t _Column = 0;
  std::int32_t _Row = 0;
};
