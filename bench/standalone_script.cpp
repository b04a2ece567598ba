// A standalone script from spawn to exit: `velko run.js` against the unpatched qjs that
// scripts/bench.sh builds, running the same module (a little arithmetic and strings, one
// printed line) to the same end, its exit. Both outputs must carry the same result; times are
// wall time from the spawn to the reaped exit, one fresh process per iteration, as users start it.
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
#include "ratio_reporter.h"

namespace {

const char* const module_text =
    "let words = [];\n"
    "for (let i = 0; i < 2000; ++i) words.push((i * 7919 % 1000).toString(36));\n"
    "const total = words.reduce((sum, w) => sum + w.length, 0);\n"
    "console.log('result ' + total + ' ' + words.sort().slice(0, 3).join(','));\n";

std::string script_path() {
  static const std::string path = [] {
    std::string p = "/tmp/velko-bench-" + std::to_string(getpid()) + "-run.js";
    std::ofstream(p) << module_text;
    return p;
  }();
  return path;
}

struct run_result {
  double seconds = 0;
  std::string output;
  bool ok = false;
};

run_result run_once(std::vector<std::string> argv) {
  std::string out_file = "/tmp/velko-bench-" + std::to_string(getpid()) + "-out.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  auto started = std::chrono::steady_clock::now();
  pid_t pid = spawn_in_own_group(std::move(argv), &actions);
  posix_spawn_file_actions_destroy(&actions);
  run_result r;
  if (!pid) return r;
  int status = 0;
  waitpid(pid, &status, 0);
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  end_process_group(pid, 0);
  std::ifstream in(out_file);
  r.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::remove(out_file.c_str());
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return r;
}

// The printed result line, without what the console puts before it.
std::string result_of(const std::string& output) {
  size_t at = output.find("result ");
  return at == std::string::npos ? std::string() : output.substr(at, output.find('\n', at) - at);
}

std::vector<std::string> command_for(int who) {
  return who == 0 ? std::vector<std::string>{VELKO_RUNNER, script_path()}
                  : std::vector<std::string>{VELKO_QJS_PEER, "-m", script_path()};
}

void BM_standalone_script(benchmark::State& state, int who) {
  std::string expected = result_of(run_once(command_for(1)).output);
  for (auto _ : state) {
    run_result r = run_once(command_for(who));
    if (!r.ok || expected.empty() || result_of(r.output) != expected) {
      state.SkipWithError("the script did not print the peer's result");
      return;
    }
    state.SetIterationTime(r.seconds);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const char* peers[] = {"velko", "qjs"};
  for (int who = 0; who < 2; ++who)
    benchmark::RegisterBenchmark((std::string("BM_spawn_to_exit/") + peers[who]).c_str(), BM_standalone_script, who)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
  int code = run_with_ratios(argc, argv, [](cpu_times& t) {
    t.print_ratio("standalone script, spawn to exit (aim 1.5x)", "BM_spawn_to_exit/velko/iterations:10/manual_time",
                  "BM_spawn_to_exit/qjs/iterations:10/manual_time");
  });
  std::remove(script_path().c_str());
  return code;
}
