// Runs a benchmark program and, after the usual table, prints the ratios of our times to the
// peers' measured in the same run, from the CPU time of each benchmark by name (CPU time stays
// steady when the machine is busy).
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using cpu_times = std::map<std::string, double>;

inline int run_with_ratios(int argc, char** argv, std::function<void(cpu_times&)> print_ratios) {
  class reporter : public benchmark::ConsoleReporter {
  public:
    explicit reporter(std::function<void(cpu_times&)> print) : print_(std::move(print)) {}
    void ReportRuns(const std::vector<Run>& runs) override {
      ConsoleReporter::ReportRuns(runs);
      for (const Run& r : runs) times_[r.benchmark_name()] = r.GetAdjustedCPUTime();
    }
    void Finalize() override {
      ConsoleReporter::Finalize();
      std::printf("\n");
      print_(times_);
    }

  private:
    std::function<void(cpu_times&)> print_;
    cpu_times times_;
  };
  benchmark::Initialize(&argc, argv);
  reporter r(std::move(print_ratios));
  benchmark::RunSpecifiedBenchmarks(&r);
  benchmark::Shutdown();
  return 0;
}
