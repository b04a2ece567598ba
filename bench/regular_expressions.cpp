// Regular expressions as a script uses them (bench/peers/regex_work.js: matches, replacements
// with groups, splits, case-insensitive and sticky scans; about a second), run whole by
// `velko` and by the unpatched qjs that scripts/bench.sh builds from the same QuickJS sources.
// Both print the same result line, compared; times are wall time from the spawn to the exit.
#include <benchmark/benchmark.h>

#include <string>

#include "ratio_reporter.h"
#include "script_processes.h"

namespace {

const std::string work = VELKO_SOURCE_DIR "/bench/peers/regex_work.js";

void BM_regex_work(benchmark::State& state, int side) { time_script_runs(state, side, work); }

}  // namespace

int main(int argc, char** argv) {
  const char* sides[] = {"velko", "qjs"};
  for (int side = 0; side < 2; ++side)
    benchmark::RegisterBenchmark((std::string("BM_regex_work/") + sides[side]).c_str(), BM_regex_work, side)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  return run_with_ratios(argc, argv, [](cpu_times& t) {
    t.print_ratio("regular expressions, spawn to exit (aim 1.03x)", "BM_regex_work/velko/iterations:1/manual_time",
                  "BM_regex_work/qjs/iterations:1/manual_time");
  });
}
