// Runs a benchmark program and, after the usual table, prints the ratios of our times to the
// peers' measured in the same run. Every benchmark is warmed up (the first calls, where a peer
// may build its tables, are not counted) and measured in at least five rounds; each round runs
// every benchmark once, in turn, so that the two sides of a pair run next to each other and a
// drift of the machine's speed over the run reaches both alike. A ratio is the median of the
// per-round ratios, printed with their spread (lowest and highest).
// Times are CPU time (of the whole process where a benchmark asks for it), which stays steady
// when the machine is busy, unless a benchmark asks for real or manual time (waiting on sockets,
// other threads or other processes), in which case that is what is kept.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

class cpu_times {
public:
  void add(const std::string& name, double t) { runs_[name].push_back(t); }
  // A user counter of one round's run (a peak of memory, say).
  void add_counter(const std::string& name, const std::string& counter, double v) { counters_[name + "/" + counter].push_back(v); }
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
  ratio_figure ratio(const std::string& ours, const std::string& peer) const { return ratio_of(of(ours), of(peer)); }

  // Prints "label  1.23x (1.18-1.30, n=5)"; nothing when either side did not run.
  void print_ratio(const char* label, const std::string& ours, const std::string& peer) const {
    if (!count(ours) || !count(peer)) return;
    print_figure(label, ratio(ours, peer), std::min(of(ours).size(), of(peer).size()));
  }
  // The same for a counter that both benchmarks report each round (a second time they took).
  void print_counter_ratio(const char* label, const std::string& ours, const std::string& peer, const std::string& counter) const {
    const std::vector<double>& a = counter_of(ours, counter);
    const std::vector<double>& b = counter_of(peer, counter);
    if (a.empty() || b.empty()) return;
    print_figure(label, ratio_of(a, b), std::min(a.size(), b.size()));
  }

  // Prints "label  0.50x (0.45-0.60, n=5)" for a time against a fixed budget in the
  // benchmark's own unit, where the figure to meet is a time rather than a peer's.
  void print_budget(const char* label, const std::string& ours, double budget) const {
    if (!count(ours) || budget <= 0) return;
    const std::vector<double>& a = of(ours);
    auto [lo, hi] = std::minmax_element(a.begin(), a.end());
    std::printf("%-48s %6.2fx  (%.2f-%.2f, n=%zu)\n", label, median(a) / budget, *lo / budget, *hi / budget, a.size());
  }

  // Prints "label  9.30 ms (8.90-10.20)  peak_pss_MiB 17.00 (16.80-17.20)  n=5": the median
  // time of the rounds in the benchmark's unit, and of the counter when it is given; nothing
  // when the benchmark did not run.
  void print_median(const char* label, const std::string& name, const char* unit, const char* counter = nullptr) const {
    if (!count(name)) return;
    std::printf("%-48s %8.2f %s (%.2f-%.2f)", label, median(of(name)), unit, low(of(name)), high(of(name)));
    if (counter && !counter_of(name, counter).empty()) {
      const std::vector<double>& c = counter_of(name, counter);
      std::printf("  %s %.2f (%.2f-%.2f)", counter, median(c), low(c), high(c));
    }
    std::printf("  n=%zu\n", of(name).size());
  }

private:
  static double low(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
  static double high(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }
  static const std::vector<double>& found_in(const std::map<std::string, std::vector<double>>& in, const std::string& key) {
    static const std::vector<double> none;
    auto it = in.find(key);
    return it == in.end() ? none : it->second;
  }
  const std::vector<double>& of(const std::string& name) const { return found_in(runs_, name); }
  const std::vector<double>& counter_of(const std::string& name, const std::string& counter) const {
    return found_in(counters_, name + "/" + counter);
  }
  static ratio_figure ratio_of(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> r;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
      if (b[i] > 0) r.push_back(a[i] / b[i]);
    if (r.empty()) return {};
    auto [lo, hi] = std::minmax_element(r.begin(), r.end());
    return {median(r), *lo, *hi};
  }
  static void print_figure(const char* label, const ratio_figure& f, size_t n) {
    std::printf("%-48s %6.2fx  (%.2f-%.2f, n=%zu)\n", label, f.median, f.low, f.high, n);
  }
  static double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }
  std::map<std::string, std::vector<double>> runs_, counters_;
};

inline int run_with_ratios(int argc, char** argv, std::function<void(cpu_times&)> print_ratios) {
  class reporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
      ConsoleReporter::ReportRuns(runs);
      for (const Run& r : runs) {
        // A run that failed its own check has no figure.
        if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
        const std::string& type = r.run_name.time_type;
        bool wall = type.find("real_time") != std::string::npos || type.find("manual_time") != std::string::npos;
        times.add(r.run_name.str(), wall ? r.GetAdjustedRealTime() : r.GetAdjustedCPUTime());
        for (const auto& [counter, value] : r.counters) times.add_counter(r.run_name.str(), counter, value.value);
      }
    }
    cpu_times times;
  };
  // The rounds are the repetitions asked for (five by default); each round is one repetition of
  // every benchmark, after its own warm-up.
  static char one_repetition[] = "--benchmark_repetitions=1";
  static char warmup[] = "--benchmark_min_warmup_time=0.5";
  std::vector<char*> args{argv[0], one_repetition};
  int rounds = 5;
  bool warmup_given = false;
  for (int i = 1; i < argc; ++i) {
    const char* repetitions = "--benchmark_repetitions=";
    if (std::strncmp(argv[i], repetitions, std::strlen(repetitions)) == 0) {
      rounds = std::max(1, std::atoi(argv[i] + std::strlen(repetitions)));
      continue;
    }
    warmup_given |= std::strncmp(argv[i], "--benchmark_min_warmup_time", 27) == 0;
    args.push_back(argv[i]);
  }
  if (!warmup_given) args.push_back(warmup);
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  reporter r;
  for (int round = 0; round < rounds; ++round) benchmark::RunSpecifiedBenchmarks(&r);
  std::printf("\nratios (median of %d rounds, lowest-highest; lower is better)\n", rounds);
  print_ratios(r.times);
  benchmark::Shutdown();
  return 0;
}
