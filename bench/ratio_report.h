// Google Benchmark output plus the figures the benchmarks exist for: each
// product path divided by its floor, measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

struct Comparison {
  std::string title;
  std::string product;  // benchmark names as registered
  std::string floor;
  double target = 0;  // the ratio the product should stay under; 0: none
};

// Prints the usual console table and remembers each benchmark's real time,
// the median of its repetitions when there are several.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(OutputOptions options) : ConsoleReporter(options) {}
  void ReportRuns(const std::vector<Run>& runs) override;

  // Milliseconds, or a negative value when the benchmark did not run.
  double Millis(const std::string& name) const;

  // One line per comparison: both times, the ratio, and whether the target
  // was met. Never fails: a missed target is a figure to look into.
  void PrintComparisons(const std::vector<Comparison>& comparisons) const;

 private:
  std::map<std::string, double> single_ms_, median_ms_;
};

// Runs the registered benchmarks with five repetitions each unless the
// command line says otherwise, then prints the comparisons.
int RunAndCompare(int argc, char** argv, const std::vector<Comparison>& comparisons);

// Takes "--name=value" out of argv (so that Google Benchmark does not reject
// it) and returns the value, or "" when absent.
std::string TakeFlag(int& argc, char** argv, const std::string& name);

}  // namespace bench
