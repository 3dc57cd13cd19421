#pragma once
// Console reporters that remember each benchmark's time per iteration, so a benchmark program can print
// both sides of a comparison and their ratio after the runs, and the interleaved run they go with.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace LiftBench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) m_Times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  /// "slow  t ns  vs  fast  t ns  ratio r x"; prints nothing when either run is missing.
  void PrintRatio(const std::string& slow, const std::string& fast) const {
    auto s = m_Times.find(slow);
    auto f = m_Times.find(fast);
    if (s == m_Times.end() || f == m_Times.end() || f->second <= 0) return;
    std::printf("%-32s %10.1f ns  vs  %-26s %10.1f ns  ratio %.2fx\n", slow.c_str(), s->second, fast.c_str(),
                f->second, s->second / f->second);
  }

 private:
  std::map<std::string, double> m_Times;
};

/// A console reporter that keeps, per benchmark function, the real time per iteration of its fastest
/// repetition (other work on the machine only ever adds time), for a comparison printed in Finalize.
class FastestRunReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "min") continue;
      const std::string name = r.run_name.function_name;
      if (r.run_type == Run::RT_Iteration && m_Times.count(name) && m_Times[name] <= r.GetAdjustedRealTime()) continue;
      m_Times[name] = r.GetAdjustedRealTime();  // in the unit the benchmark reports
    }
  }

 protected:
  std::map<std::string, double> m_Times;
};

/// Runs the registered benchmarks with the repetitions of all of them interleaved at random (unless the
/// command line says otherwise), so a burst of load on the machine does not land on one side of a
/// comparison only. Returns 1 for an argument Google Benchmark does not know.
inline int RunInterleaved(int argc, char** argv, benchmark::BenchmarkReporter& reporter) {
  std::vector<char*> args(argv, argv + argc);
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  bool given = false;
  for (int i = 1; i < argc; ++i) given |= std::string(argv[i]).rfind("--benchmark_enable_random_interleaving", 0) == 0;
  if (!given) args.push_back(interleave);
  argc = static_cast<int>(args.size());
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace LiftBench
