#pragma once
// Benchmark runs whose results are compared with a floor measured in the
// same run: the console report as usual, then one ratio line per pair.
// The machines are shared and noisy, so the ratio is the figure to follow.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace bench {

/// Keeps the mean real time per iteration of every run, in seconds.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs)
      if (run.run_type == Run::RT_Iteration)
        m_seconds[run.run_name.function_name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    ConsoleReporter::ReportRuns(runs);
  }

  /// Seconds per iteration of a benchmark, or a negative value when it did not run.
  double seconds(const std::string& name) const {
    auto it = m_seconds.find(name);
    return it == m_seconds.end() ? -1.0 : it->second;
  }

  /// Prints "<what>: <measured> us   <floorWhat>: <floor> us   ratio: <r>", each divided by `per`.
  void printRatio(const std::string& measured, const std::string& floor, const char* what, const char* floorWhat,
                  double per = 1.0) const {
    double m = seconds(measured), f = seconds(floor);
    if (m < 0 || f <= 0) return;
    std::printf("%s: %.2f us   %s: %.2f us   ratio: %.2f\n", what, m / per * 1e6, floorWhat, f / per * 1e6, m / f);
  }

 private:
  std::map<std::string, double> m_seconds;
};

/// Runs the registered benchmarks with a quiet log and returns the reporter's results.
inline void runAll(int argc, char** argv, RatioReporter& reporter) {
  core::Log::setConsoleLevel(core::LogLevel::Warning);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\n");
}

}  // namespace bench
