// Script timers: 100,000 setTimeout(f, 0) callbacks and 100,000 post round trips, each callback
// scheduling the next, and 100,000 setTimeout(f, 0) pending at once, on one script-enabled view,
// against the unpatched qjs running the same scripts with its os.setTimeout(f, 0) in its own
// event loop. Our view runs on the manual clock:
// the loop moves it by the 1 ms every script timer waits at least and fires the due timers, as
// the window's timer would, so the figure is the engine's work per callback and not the wait.
// Both sides answer the count of callbacks that ran; the answers are compared.
// For instruction counts under callgrind, "--once CHAIN N" runs one chain (byTimeout, byPost or
// allAtOnce) of N callbacks and "--peer-script" prints the peer's script (qjs -m reads a line
// "N" or "allAtOnce N"); the difference between two counts over the difference of their N is the
// cost per callback.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "html/dom/document.h"
#include "html/markup/istream.h"
#include "html/markup/name_registries.h"
#include "qjs_peer.h"
#include "quickjs.h"
#include "ratio_reporter.h"
#include "winapi_testing.h"
#include "xdomjs/runtime/xview.h"

namespace {

constexpr int callbacks = 100000;

// Each chain runs n callbacks, each scheduling the next (allAtOnce schedules them all first),
// and leaves the count in ran, written as the peer's are.
const char* const our_chains =
    "globalThis.byTimeout = n => { let ran = 0;"
    " const f = () => { if (++ran < n) setTimeout(f, 0); else globalThis.ran = ran; }; setTimeout(f, 0); };"
    "globalThis.byPost = n => { let ran = 0;"
    " const f = () => { if (++ran < n) post(f); else globalThis.ran = ran; }; post(f); };"
    "globalThis.allAtOnce = n => { let ran = 0;"
    " const f = () => { if (++ran === n) globalThis.ran = ran; }; for (let i = 0; i < n; ++i) setTimeout(f, 0); };";

const char* const peer_script =
    "import * as std from 'std';\n"
    "import * as os from 'os';\n"
    "function chain(n) { let ran = 0;\n"
    "  const f = () => { if (++ran < n) os.setTimeout(f, 0); else { std.out.puts(ran + '\\n'); std.out.flush(); } };\n"
    "  os.setTimeout(f, 0); }\n"
    "function allAtOnce(n) { let ran = 0;\n"
    "  const f = () => { if (++ran === n) { std.out.puts(ran + '\\n'); std.out.flush(); } };\n"
    "  for (let i = 0; i < n; ++i) os.setTimeout(f, 0); }\n"
    "os.setReadHandler(0, () => { const line = std.in.getline();\n"
    "  if (line === null) { os.setReadHandler(0, null); return; }\n"
    "  const [command, n] = line.split(' '); if (n === undefined) chain(+command); else allAtOnce(+n); });\n";

class timed_view {
public:
  timed_view() : view_(new qjs::xview()) {
    winapi_testing::use_manual_clock(true);
    html::init_name_registries(true);
    view_->init_media_vars();
    const char page[] = "<html><body></body></html>";
    html::istream in(tool::bytes(reinterpret_cast<const uint8_t*>(page), sizeof page - 1), "http://bench/page.htm", false);
    view_->load_document_from_stream(in);
    ctx_ = view_->get_document()->script_context.get();
    JS_FreeValue(ctx_, JS_Eval(ctx_, our_chains, std::strlen(our_chains), "chains.js", JS_EVAL_TYPE_GLOBAL));
  }
  ~timed_view() { view_->unload_document(true); }

  // Runs the chain until no timer is left; the count of callbacks that ran.
  int run(const char* schedule, int n) {
    std::string start = "globalThis.ran = 0; " + std::string(schedule) + "(" + std::to_string(n) + ")";
    JS_FreeValue(ctx_, JS_Eval(ctx_, start.c_str(), start.size(), "start.js", JS_EVAL_TYPE_GLOBAL));
    while (!view_->element_timers.is_empty()) {
      winapi_testing::advance_clock(1);
      view_->fire_due_timers();
    }
    JSValue global = JS_GetGlobalObject(ctx_);
    JSValue ran = JS_GetPropertyStr(ctx_, global, "ran");
    JS_FreeValue(ctx_, global);
    return JS_VALUE_GET_TAG(ran) == JS_TAG_INT ? JS_VALUE_GET_INT(ran) : -1;
  }

private:
  tool::handle<qjs::xview> view_;
  JSContext* ctx_ = nullptr;
};

// Made on first use and ended by main: at exit the thread's script runtime would be gone
// before the view unloads its document.
std::optional<timed_view> the_view;

timed_view& view() {
  if (!the_view) the_view.emplace();
  return *the_view;
}

qjs_peer& peer() {
  static qjs_peer p("timer-chain", peer_script);
  return p;
}

template <class F>
void timed_chain(benchmark::State& state, F&& chain) {
  for (auto _ : state) {
    auto started = std::chrono::steady_clock::now();
    int ran = chain();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    if (ran != callbacks) {
      state.SkipWithError("the chain did not run its count");
      return;
    }
  }
  state.counters["callbacks"] = double(callbacks);
}

void BM_set_timeout_chain(benchmark::State& state) { timed_chain(state, [] { return view().run("byTimeout", callbacks); }); }
void BM_post_chain(benchmark::State& state) { timed_chain(state, [] { return view().run("byPost", callbacks); }); }
void BM_qjs_os_set_timeout_chain(benchmark::State& state) { timed_chain(state, [] { return peer().run(callbacks); }); }
void BM_pending_at_once(benchmark::State& state) { timed_chain(state, [] { return view().run("allAtOnce", callbacks); }); }
void BM_qjs_os_pending_at_once(benchmark::State& state) {
  timed_chain(state, [] { return peer().run(callbacks, "allAtOnce"); });
}

BENCHMARK(BM_set_timeout_chain)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_post_chain)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_qjs_os_set_timeout_chain)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_pending_at_once)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_qjs_os_pending_at_once)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--once") == 0) {
    std::printf("%d\n", view().run(argv[2], std::atoi(argv[3])));
    the_view.reset();
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--peer-script") == 0) {
    std::fputs(peer_script, stdout);
    return 0;
  }
  int status = run_with_ratios(argc, argv, [](cpu_times& t) {
    std::printf("to qjs running the same chain with os.setTimeout(f, 0) (%d callbacks)\n", callbacks);
    t.print_ratio("setTimeout(f, 0) chain", "BM_set_timeout_chain/manual_time", "BM_qjs_os_set_timeout_chain/manual_time");
    t.print_ratio("post(f) round trips", "BM_post_chain/manual_time", "BM_qjs_os_set_timeout_chain/manual_time");
    t.print_ratio("setTimeout(f, 0) all pending at once", "BM_pending_at_once/manual_time",
                  "BM_qjs_os_pending_at_once/manual_time");
  });
  the_view.reset();
  return status;
}
