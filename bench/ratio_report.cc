/*
 * Runs Google Benchmark through a console reporter that also keeps each benchmark's real time in
 * milliseconds, then prints product-to-floor ratios from those times. ReportRuns fills two maps as
 * results arrive, and Millis prefers the median aggregate over a single iteration.
 * PrintComparisons reads those maps, so it must come after RunSpecifiedBenchmarks. RunAndCompare
 * adds five repetitions with aggregates only when no repetition flag was given.
 */
#include "bench/ratio_report.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace bench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.error_occurred) continue;
    // The adjusted time is in run.time_unit; for example, 2500 in microseconds gives 2500 * 1e3 /
    // 1e6 = 2.5 ms.
    const double ms = run.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
    const std::string& name = run.run_name.function_name;
    // Other aggregates, such as mean or stddev, are not kept; a later iteration run of the same
    // name overwrites an earlier one.
    if (run.run_type == Run::RT_Iteration)
      single_ms_[name] = ms;
    else if (run.aggregate_name == "median")
      median_ms_[name] = ms;
  }
}

double RatioReporter::Millis(const std::string& name) const {
  if (auto it = median_ms_.find(name); it != median_ms_.end()) return it->second;
  if (auto it = single_ms_.find(name); it != single_ms_.end()) return it->second;
  return -1;
}

void RatioReporter::PrintComparisons(const std::vector<Comparison>& comparisons) const {
  std::printf("\n");
  for (const Comparison& c : comparisons) {
    const double product = Millis(c.product), floor = Millis(c.floor);
    // A zero floor is rejected here because it would divide by zero.
    if (product < 0 || floor <= 0) {
      std::printf("%-44s not measured\n", c.title.c_str());
      continue;
    }
    const double ratio = product / floor;
    std::printf("%-44s product %9.3f ms  floor %9.3f ms  ratio %5.2fx", c.title.c_str(), product, floor, ratio);
    // A target of 0 means no target, so no verdict is printed.
    if (c.target > 0) std::printf("  (target <= %.2fx: %s)", c.target, ratio <= c.target ? "met" : "MISSED");
    std::printf("\n");
  }
  std::fflush(stdout);
}

int RunAndCompare(int argc, char** argv, const std::vector<Comparison>& comparisons) {
  bool repetitions_given = false;
  // The 23 characters are exactly "--benchmark_repetitions", so any value given after it counts.
  for (int i = 1; i < argc; ++i) repetitions_given |= std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
  std::vector<char*> args(argv, argv + argc);
  // These strings must outlive args, which points into them until Initialize has parsed the flags.
  std::string five = "--benchmark_repetitions=5";
  std::string aggregates = "--benchmark_report_aggregates_only=true";
  if (!repetitions_given) {
    args.push_back(five.data());
    args.push_back(aggregates.data());
  }
  int n = static_cast<int>(args.size());
  // Initialize expects an argv ending in nullptr; n leaves that slot out.
  args.push_back(nullptr);
  benchmark::Initialize(&n, args.data());
  if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 2;
  // Colour only on a terminal: the figures usually go into a log.
  RatioReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Defaults
                                               : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintComparisons(comparisons);
  benchmark::Shutdown();
  return 0;
}

std::string TakeFlag(int& argc, char** argv, const std::string& name) {
  const std::string prefix = "--" + name + "=";
  std::string value;
  int out = 1;
  // argv[0] stays put and the other arguments are compacted; when the flag repeats, the last value
  // wins. For example, {"prog","--x=1","--y"} with name "x" leaves {"prog","--y"}, sets argc to 2
  // and returns "1".
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0)
      value = argv[i] + prefix.size();
    else
      argv[out++] = argv[i];
  }
  argc = out;
  argv[argc] = nullptr;
  return value;
}

}  // namespace bench
