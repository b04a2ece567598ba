// Scripts run as whole processes, as users start them: `velko script.js` against the unpatched
// qjs that scripts/bench.sh builds, on the same file. Each run is one fresh process, timed by
// wall time from the spawn to the reaped exit (run_process); its standard output is kept for
// comparing the sides' results.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "process_tree.h"

// The script's text in a temporary file of this program's, named by `name`.
inline std::string written_script(const char* name, const std::string& text) {
  std::string path = "/tmp/velko-bench-" + std::to_string(getpid()) + "-" + name + ".js";
  std::ofstream(path) << text;
  return path;
}

// The printed "result ..." line, without what the console puts before it.
inline std::string result_of(const std::string& output) {
  size_t at = output.find("result ");
  return at == std::string::npos ? std::string() : output.substr(at, output.find('\n', at) - at);
}

// Side 0 is velko, side 1 the peer; both run the file as a module.
inline std::vector<std::string> script_command(int side, const std::string& script) {
  return side == 0 ? std::vector<std::string>{VELKO_RUNNER, script}
                   : std::vector<std::string>{VELKO_QJS_PEER, "-m", script};
}

// Times one side's run of the script per iteration; a run that does not print the peer's
// result (asked once, before the first) has no figure.
inline void time_script_runs(benchmark::State& state, int side, const std::string& script) {
  std::string expected = result_of(run_process(script_command(1, script)).output);
  for (auto _ : state) {
    process_run r = run_process(script_command(side, script));
    if (!r.ok || expected.empty() || result_of(r.output) != expected) {
      state.SkipWithError("the script did not print the peer's result");
      return;
    }
    state.SetIterationTime(r.seconds);
  }
}
