#pragma once
// A console reporter that remembers each benchmark's time per iteration, so a benchmark program can
// print both sides of a comparison and their ratio after the runs.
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

}  // namespace LiftBench
