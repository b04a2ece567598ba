// The cost of a call into the engine from script: Document members (the body getter,
// getElementById among 1,000 elements, createElement) in a document context of our runtime,
// against the unpatched qjs that scripts/bench.sh builds calling a native function of its os
// module (setReadHandler(0, null): a lookup in an empty list, no system call) in the same loop.
// Both sides run the loop for the same count and answer it when every call gave what it should;
// the answers are compared. The peer is one process for the whole run, asked over a pipe; each
// side is timed by this program's clock around its loop.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "qjs_peer.h"
#include "ratio_reporter.h"
#include "script_page.h"
#include "xdomjs/runtime/context.h"

namespace {

constexpr int calls = 100000;

// Each loop answers its count when every call gave what it should, else -1.
const char* const our_loops =
    "globalThis.loops = {"
    " body(n) { let i = 0; for (; i < n; i++) if (document.body === null) return -1; return i; },"
    " byId(n) { let i = 0; for (; i < n; i++) if (document.getElementById('e500') === null) return -1; return i; },"
    " create(n) { let i = 0; for (; i < n; i++) if (document.createElement('div') === null) return -1; return i; },"
    "};";

const char* const peer_script =
    "import * as std from 'std';\n"
    "import * as os from 'os';\n"
    "function loop(n) { let i = 0; for (; i < n; i++) if (os.setReadHandler(0, null) !== undefined) return -1; return i; }\n"
    "let line;\n"
    "while ((line = std.in.getline()) !== null) {\n"
    "  std.out.puts(loop(+line) + '\\n');\n"
    "  std.out.flush();\n"
    "}\n";

std::string page_of_thousand_elements() {
  std::string page = "<html><body>";
  for (int i = 0; i < 1000; ++i) page += "<div id=e" + std::to_string(i) + ">" + std::to_string(i) + "</div>";
  return page + "</body></html>";
}

// A script-enabled view with the page loaded and the loops defined.
script_page& page() {
  static const std::string markup = page_of_thousand_elements();
  static script_page p(markup.c_str(), "http://bench/page.htm");
  static const bool ready = (p.eval(our_loops), true);
  (void)ready;
  return p;
}

int run_loop(const char* loop, int n) {
  JSContext* ctx = page().js();
  qjs::hvalue loops = qjs::hvalue::adopt(JS_GetPropertyStr(ctx, qjs::hvalue::adopt(JS_GetGlobalObject(ctx)).get(), "loops"));
  qjs::hvalue f = qjs::hvalue::adopt(JS_GetPropertyStr(ctx, loops.get(), loop));
  JSValue count = JS_NewInt32(ctx, n);
  qjs::hvalue r = qjs::hvalue::adopt(JS_Call(ctx, f.get(), loops.get(), 1, &count));
  return JS_VALUE_GET_TAG(r.get()) == JS_TAG_INT ? JS_VALUE_GET_INT(r.get()) : -1;
}

// The nodes scripts made and never inserted go, as they would with the document.
void drop_made_nodes() {
  qjs::context::of(page().js())->dispose_detached_elements();
  page().collect();
}

qjs_peer& peer() {
  static qjs_peer p("os-loop", peer_script);
  return p;
}

// Times each loop alone; what follows it (untimed) clears up after it.
template <class F>
void timed_loop(benchmark::State& state, F&& loop, void (*after)() = nullptr) {
  for (auto _ : state) {
    auto started = std::chrono::steady_clock::now();
    int answered = loop();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (after) after();
    if (answered != calls) {
      state.SkipWithError("the loop did not answer its count");
      return;
    }
    state.SetIterationTime(seconds);
  }
  state.counters["calls"] = double(calls);
}

void BM_document_body(benchmark::State& state) { timed_loop(state, [] { return run_loop("body", calls); }); }
void BM_get_element_by_id(benchmark::State& state) { timed_loop(state, [] { return run_loop("byId", calls); }); }
void BM_create_element(benchmark::State& state) {
  timed_loop(state, [] { return run_loop("create", calls); }, drop_made_nodes);
}
void BM_qjs_os_call(benchmark::State& state) { timed_loop(state, [] { return peer().run(calls); }); }

BENCHMARK(BM_document_body)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_get_element_by_id)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_create_element)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_qjs_os_call)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  int status = run_with_ratios(argc, argv, [](cpu_times& t) {
    std::printf("per call, to qjs calling os.setReadHandler in the same loop (%d calls a loop)\n", calls);
    t.print_ratio("document.body", "BM_document_body/manual_time", "BM_qjs_os_call/manual_time");
    t.print_ratio("document.getElementById among 1,000", "BM_get_element_by_id/manual_time", "BM_qjs_os_call/manual_time");
    t.print_ratio("document.createElement", "BM_create_element/manual_time", "BM_qjs_os_call/manual_time");
  });
  script_page::close_all();
  return status;
}
