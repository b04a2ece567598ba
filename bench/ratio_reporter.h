// Runs a benchmark program and, after the usual table, prints the ratios of our times to the
// peers' measured in the same run. Every benchmark is warmed up (the first calls, where a peer
// may build its tables, are not counted) and repeated at least five times; a ratio is the
// median of the per-repetition ratios, printed with their spread (lowest and highest).
// Times are CPU time, which stays steady when the machine is busy, unless a benchmark asks
// for real time (waiting on sockets or other threads), in which case that is what is kept.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

class cpu_times {
public:
  void add(const std::string& name, double t) { runs_[name].push_back(t); }
  bool count(const std::string& name) const { return runs_.count(name) != 0; }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (auto& item : runs_) out.push_back(item.first);
    return out;
  }

  // The median time of one benchmark over its repetitions.
  double operator[](const std::string& name) const { return median(of(name)); }

  // The median of the per-repetition ratios ours / peer, with the lowest and highest.
  struct ratio_figure {
    double median = 0, low = 0, high = 0;
  };
  ratio_figure ratio(const std::string& ours, const std::string& peer) const {
    const std::vector<double>& a = of(ours);
    const std::vector<double>& b = of(peer);
    std::vector<double> r;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
      if (b[i] > 0) r.push_back(a[i] / b[i]);
    if (r.empty()) return {};
    auto [lo, hi] = std::minmax_element(r.begin(), r.end());
    return {median(r), *lo, *hi};
  }

  // Prints "label  1.23x (1.18-1.30, n=5)"; nothing when either side did not run.
  void print_ratio(const char* label, const std::string& ours, const std::string& peer) const {
    if (!count(ours) || !count(peer)) return;
    ratio_figure f = ratio(ours, peer);
    std::printf("%-48s %6.2fx  (%.2f-%.2f, n=%zu)\n", label, f.median, f.low, f.high,
                std::min(of(ours).size(), of(peer).size()));
  }

  // Prints "label  0.50x (0.45-0.60, n=5)" for a time against a fixed budget in the
  // benchmark's own unit, where the figure to meet is a time rather than a peer's.
  void print_budget(const char* label, const std::string& ours, double budget) const {
    if (!count(ours) || budget <= 0) return;
    const std::vector<double>& a = of(ours);
    auto [lo, hi] = std::minmax_element(a.begin(), a.end());
    std::printf("%-48s %6.2fx  (%.2f-%.2f, n=%zu)\n", label, median(a) / budget, *lo / budget, *hi / budget, a.size());
  }

private:
  const std::vector<double>& of(const std::string& name) const {
    static const std::vector<double> none;
    auto it = runs_.find(name);
    return it == runs_.end() ? none : it->second;
  }
  static double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }
  std::map<std::string, std::vector<double>> runs_;
};

inline int run_with_ratios(int argc, char** argv, std::function<void(cpu_times&)> print_ratios) {
  class reporter : public benchmark::ConsoleReporter {
  public:
    explicit reporter(std::function<void(cpu_times&)> print) : print_(std::move(print)) {}
    void ReportRuns(const std::vector<Run>& runs) override {
      ConsoleReporter::ReportRuns(runs);
      for (const Run& r : runs) {
        // A run that failed its own check has no figure.
        if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
        times_.add(r.run_name.str(), r.run_name.time_type.empty() ? r.GetAdjustedCPUTime()
                                                                   : r.GetAdjustedRealTime());
      }
    }
    void Finalize() override {
      ConsoleReporter::Finalize();
      std::printf("\nratios (median of the repetitions, lowest-highest; lower is better)\n");
      print_(times_);
    }

  private:
    std::function<void(cpu_times&)> print_;
    cpu_times times_;
  };
  // Defaults that make every figure a median after a warm-up; the command line may override.
  std::vector<char*> args(argv, argv + argc);
  static char repetitions[] = "--benchmark_repetitions=5";
  static char warmup[] = "--benchmark_min_warmup_time=0.5";
  auto given = [&](const char* flag) {
    for (int i = 1; i < argc; ++i)
      if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) return true;
    return false;
  };
  if (!given("--benchmark_repetitions")) args.push_back(repetitions);
  if (!given("--benchmark_min_warmup_time")) args.push_back(warmup);
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  reporter r(std::move(print_ratios));
  benchmark::RunSpecifiedBenchmarks(&r);
  benchmark::Shutdown();
  return 0;
}
