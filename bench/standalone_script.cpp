// A standalone script from spawn to exit: `velko run.js` against the unpatched qjs that
// scripts/bench.sh builds, running the same module (a little arithmetic and strings, one
// printed line) to the same end, its exit; and the same with 1,000 console lines more, written
// into a file. Both outputs must carry the same result; times are wall time from the spawn to
// the reaped exit, one fresh process per iteration, as users start it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "ratio_reporter.h"
#include "script_processes.h"

namespace {

const char* const module_text =
    "let words = [];\n"
    "for (let i = 0; i < 2000; ++i) words.push((i * 7919 % 1000).toString(36));\n"
    "const total = words.reduce((sum, w) => sum + w.length, 0);\n"
    "console.log('result ' + total + ' ' + words.sort().slice(0, 3).join(','));\n";

const char* const lines_text = "for (let i = 0; i < 1000; ++i) console.log('line ' + i + ' of the output');\n";

const std::string& script_path() {
  static const std::string path = written_script("run", module_text);
  return path;
}
const std::string& lines_path() {
  static const std::string path = written_script("lines", std::string(lines_text) + module_text);
  return path;
}

void BM_standalone_script(benchmark::State& state, int who) { time_script_runs(state, who, script_path()); }
void BM_console_lines(benchmark::State& state, int who) { time_script_runs(state, who, lines_path()); }

}  // namespace

int main(int argc, char** argv) {
  const char* peers[] = {"velko", "qjs"};
  for (int who = 0; who < 2; ++who) {
    benchmark::RegisterBenchmark((std::string("BM_spawn_to_exit/") + peers[who]).c_str(), BM_standalone_script, who)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    benchmark::RegisterBenchmark((std::string("BM_console_lines/") + peers[who]).c_str(), BM_console_lines, who)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
  }
  int code = run_with_ratios(argc, argv, [](cpu_times& t) {
    t.print_ratio("standalone script, spawn to exit (aim 1.5x)", "BM_spawn_to_exit/velko/iterations:10/manual_time",
                  "BM_spawn_to_exit/qjs/iterations:10/manual_time");
    t.print_ratio("the same with 1,000 console lines into a file", "BM_console_lines/velko/iterations:10/manual_time",
                  "BM_console_lines/qjs/iterations:10/manual_time");
  });
  std::remove(script_path().c_str());
  std::remove(lines_path().c_str());
  return code;
}
