// QuickJS's own microbench.js under our runtime (the patched engine, set up as every script
// thread sets it up: hooks, stack limit, unit literals) against the unpatched qjs that
// scripts/bench.sh builds with QuickJS's Makefile from the same package. Both sides are
// processes running the same file with the same tests; the time compared is the total that
// microbench.js itself reports (the sum of each test's best time), and both sides must report
// the same tests. The file is a copy of microbench.js that tries each loop size 10 times
// instead of 100, so that the whole run ends in minutes; both sides run the copy.
// Two more sides run it as a module of a document's script context (the "std" import, which
// only reads and writes result files the runs never ask for, is blanked there): once as it is,
// and once in debug mode, its code compiled with line steps and a breakpoint handler set with
// one breakpoint that is never reached, so that every line asks the debugger's hook.
#include <benchmark/benchmark.h>
#include <quickjs-libc.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "quickjs.h"
#include "ratio_reporter.h"
#include "script_page.h"
#include "xdomjs/runtime/runtime.h"

namespace {

const char* microbench_source = VELKO_QUICKJS_DIR "/tests/microbench.js";
std::string microbench_copy, document_copy;
const char* microbench_file = nullptr;

// Replaces the one occurrence of what; false when it is not there.
bool replace_once(std::string& text, const std::string& what, const std::string& with) {
  size_t at = text.find(what);
  if (at == std::string::npos) return false;
  text.replace(at, what.size(), with);
  return true;
}

// Writes the copies with fewer tries per loop size, the document's without the import (its
// line kept, so that both number their lines alike); false when the file is not as expected.
bool write_shorter_copies() {
  std::ifstream in(microbench_source, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string source = text.str();
  if (!replace_once(source, "var max_iterations = 100;", "var max_iterations = 10;")) return false;
  std::string prefix = "/tmp/velko-bench-" + std::to_string(getpid());
  microbench_copy = prefix + "-microbench.js";
  std::ofstream(microbench_copy, std::ios::binary) << source;
  microbench_file = microbench_copy.c_str();
  if (!replace_once(source, "import * as std from \"std\";", "")) return false;
  document_copy = prefix + "-document-microbench.js";
  std::ofstream(document_copy, std::ios::binary) << source;
  return true;
}
const char* peer = VELKO_QJS_PEER;
// A spread of the engine's paths: properties, arrays, calls, closures, arithmetic, strings,
// sorting and number conversions.
const char* tests = "prop_read prop_write array_write func_call closure_var int_arith float_arith string_build1 "
                    "sort_bench int_to_string float_to_string";

std::string self_path;

// Runs microbench.js in this process on our runtime; the child side of the "ours" benchmark.
int host_microbench(int argc, char** argv) {
  JSRuntime* rt = qjs::runtime::current().engine;
  // "std" and "os" are C modules registered by name: the plain loader finds them, where ours
  // would look for files.
  JS_SetModuleLoaderFunc(rt, nullptr, js_module_loader, nullptr);
  js_std_init_handlers(rt);
  JSContext* ctx = JS_NewContext(rt);
  js_init_module_std(ctx, "std");
  js_init_module_os(ctx, "os");
  js_std_add_helpers(ctx, argc, argv);
  size_t length = 0;
  uint8_t* source = js_load_file(ctx, &length, microbench_file);
  JSValue result = JS_Eval(ctx, reinterpret_cast<char*>(source), length, microbench_file, JS_EVAL_TYPE_MODULE);
  js_free(ctx, source);
  int status = JS_IsException(result) ? 1 : 0;
  if (status) js_std_dump_error(ctx);
  js_std_loop(ctx);
  // An error in the module's body rejects the promise of its evaluation.
  if (!status && JS_PromiseState(ctx, result) == JS_PROMISE_REJECTED) {
    JS_Throw(ctx, JS_PromiseResult(ctx, result));
    js_std_dump_error(ctx);
    status = 1;
  }
  JS_FreeValue(ctx, result);
  js_std_free_handlers(rt);
  JS_FreeContext(ctx);
  return status;
}

// Runs the document's copy as a module of a document's context; the child side of the two
// document benchmarks. print and scriptArgs are the helpers qjs gives.
int document_microbench(bool debugged, int argc, char** argv) {
  script_page page("<html><body></body></html>", "http://bench/microbench.htm", debugged);
  JSContext* ctx = page.js();
  js_std_add_helpers(ctx, argc, argv);
  std::string file = argv[0];
  if (debugged) {
    std::string setup = "import {setBreakpointHandler, setBreakpoints} from '@debug';"
                        "setBreakpointHandler(() => 0); setBreakpoints([{filename: '" + file + "', lineno: 1}]);";
    JS_FreeValue(ctx, JS_Eval(ctx, setup.c_str(), setup.size(), "bench-setup.js", JS_EVAL_TYPE_MODULE));
  }
  size_t length = 0;
  uint8_t* source = js_load_file(ctx, &length, file.c_str());
  if (!source) return 1;
  JSValue result = JS_Eval(ctx, reinterpret_cast<char*>(source), length, file.c_str(), JS_EVAL_TYPE_MODULE);
  js_free(ctx, source);
  int status = JS_IsException(result) || JS_PromiseState(ctx, result) == JS_PROMISE_REJECTED ? 1 : 0;
  if (status) std::fprintf(stderr, "microbench.js failed in the document\n");
  JS_FreeValue(ctx, result);
  script_page::close_all();
  return status;
}

struct microbench_run {
  std::vector<std::string> test_names;
  double total_ns = 0;
};

// Runs a command and reads microbench.js's table: the test names and the total.
microbench_run run(const std::string& command) {
  microbench_run out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 512> line;
  while (std::fgets(line.data(), int(line.size()), pipe)) {
    std::istringstream words(line.data());
    std::string name, last, word;
    words >> name;
    while (words >> word) last = word;
    if (name == "total")
      out.total_ns = std::atof(last.c_str());
    else if (!name.empty() && name != "TEST")
      out.test_names.push_back(name);
  }
  pclose(pipe);
  return out;
}

microbench_run reference_run;

void measure(benchmark::State& state, const std::string& command) {
  for (auto _ : state) {
    microbench_run r = run(command);
    if (r.total_ns <= 0) {
      state.SkipWithError("microbench.js reported no total");
      return;
    }
    if (reference_run.test_names.empty()) reference_run = r;
    if (r.test_names != reference_run.test_names) {
      state.SkipWithError("the two sides ran different tests");
      return;
    }
    state.SetIterationTime(r.total_ns * 1e-9);
  }
}

void ours(benchmark::State& state) {
  measure(state, "'" + self_path + "' --host-microbench '" + microbench_file + "' " + tests);
}
void qjs_peer(benchmark::State& state) {
  measure(state, std::string("'") + peer + "' '" + microbench_file + "' " + tests);
}
void document(benchmark::State& state) {
  measure(state, "'" + self_path + "' --document-microbench 0 '" + document_copy + "' " + tests);
}
void debugged_document(benchmark::State& state) {
  measure(state, "'" + self_path + "' --document-microbench 1 '" + document_copy + "' " + tests);
}

}  // namespace

BENCHMARK(ours)->UseManualTime()->Iterations(1)->Unit(benchmark::kNanosecond);
BENCHMARK(qjs_peer)->UseManualTime()->Iterations(1)->Unit(benchmark::kNanosecond);
BENCHMARK(document)->UseManualTime()->Iterations(1)->Unit(benchmark::kNanosecond);
BENCHMARK(debugged_document)->UseManualTime()->Iterations(1)->Unit(benchmark::kNanosecond);

int main(int argc, char** argv) {
  if (argc > 2 && std::strcmp(argv[1], "--host-microbench") == 0) {
    microbench_file = argv[2];
    // scriptArgs as qjs gives them: the script first, then its arguments.
    std::vector<char*> script_args{argv[2]};
    for (int i = 3; i < argc; ++i) script_args.push_back(argv[i]);
    return host_microbench(int(script_args.size()), script_args.data());
  }
  if (argc > 3 && std::strcmp(argv[1], "--document-microbench") == 0)
    return document_microbench(std::strcmp(argv[2], "1") == 0, argc - 3, argv + 3);
  self_path = argv[0];
  if (!write_shorter_copies()) {
    std::fprintf(stderr, "%s: not the microbench.js this benchmark knows\n", microbench_source);
    return 1;
  }
  struct remove_copy {
    ~remove_copy() {
      std::remove(microbench_copy.c_str());
      std::remove(document_copy.c_str());
    }
  } cleanup;
  // The time is microbench.js's total, tens of nanoseconds: a warm-up of a given length would
  // take millions of whole runs, so each side warms up with one run.
  std::vector<char*> args(argv, argv + argc);
  static char one_run_warmup[] = "--benchmark_min_warmup_time=1e-12";
  args.push_back(one_run_warmup);
  return run_with_ratios(int(args.size()), args.data(), [](cpu_times& times) {
    std::printf("to the unpatched qjs (microbench.js total)\n");
    const std::string qjs_time = "qjs_peer/iterations:1/manual_time";
    times.print_ratio("microbench", "ours/iterations:1/manual_time", qjs_time);
    times.print_ratio("in a document", "document/iterations:1/manual_time", qjs_time);
    times.print_ratio("in a debug-mode document (aim 1.5x or less)", "debugged_document/iterations:1/manual_time",
                      qjs_time);
    std::printf("debug mode to the same document without it\n");
    times.print_ratio("microbench", "debugged_document/iterations:1/manual_time", "document/iterations:1/manual_time");
  });
}
