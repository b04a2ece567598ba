// A host calling one script function 100,000 times through the function table
// (call_global_function: the name looked up, the argument records converted, the call, the
// result converted back into a record) against the floor, JS_Call on the same function from C in
// the unpatched QuickJS library that scripts/bench.sh builds (a peer process asked over a pipe).
// Both sides call add(i, 1) and check the sum of the results; each side's loop is timed by the
// CPU time of its own thread (the peer's in microseconds), which all of both loops' work runs
// on, so that a busy machine's preemption counts on neither side.
#include <benchmark/benchmark.h>

#include <time.h>

#include "api/trovex_api.h"
#include "html/markup/istream.h"
#include "html/markup/name_registries.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/window.h"
#include "qjs_peer.h"
#include "ratio_reporter.h"

namespace {

constexpr int calls = 100000;
// What add(i, 1) sums to over the loop.
constexpr long long expected_sum = (long long)calls * (calls - 1) / 2 + calls;

class script_window {
public:
  script_window() {
    mswin::application::instance();
    html::window_params params = mswin::frame_window_params({0, 0, 64, 64}, true);
    params.style = WS_POPUP;
    window_ = new d2d::frame_window(params);
    window_->create_window();
    const char page[] = "<html><body><script>function add(a, b) { return a + b; }</script></body></html>";
    html::istream in(tool::bytes(reinterpret_cast<const uint8_t*>(page), sizeof page - 1), "file:///bench/calls.htm", false);
    window_->load_document_from_stream(in);
  }
  ~script_window() { DestroyWindow(window_->get_hwnd()); }

  long long run(int n) {
    const trovex_api* api = trovex::get_api();
    HWND hwnd = window_->get_hwnd();
    trovex_value args[2] = {}, out = {};
    api->value_make_int32(&args[1], 1, 3, 0);
    long long sum = 0;
    for (int i = 0; i < n; ++i) {
      api->value_make_int32(&args[0], i, 3, 0);
      int32_t r = 0;
      if (api->call_global_function(hwnd, "add", 2, args, &out) != 1 || api->value_int32(&out, &r) != 0) return -1;
      sum += r;
    }
    api->value_free(&out);
    return sum;
  }

private:
  tool::handle<d2d::frame_window> window_;
};

script_window& window() {
  static script_window w;
  return w;
}

double thread_cpu_seconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void ours_call_global_function(benchmark::State& state) {
  for (auto _ : state) {
    double started = thread_cpu_seconds();
    long long sum = window().run(calls);
    state.SetIterationTime(thread_cpu_seconds() - started);
    if (sum != expected_sum) {
      state.SkipWithError("the calls did not sum as they should");
      return;
    }
  }
  state.counters["calls"] = calls;
}

void qjs_js_call(benchmark::State& state) {
  for (auto _ : state) {
    static qjs_peer peer(VELKO_QJS_CALL_PEER);
    int microseconds = peer.run(calls);
    if (microseconds < 0) {
      state.SkipWithError("the peer's calls did not sum as they should");
      return;
    }
    state.SetIterationTime(microseconds / 1e6);
  }
  state.counters["calls"] = calls;
}

}  // namespace

BENCHMARK(ours_call_global_function)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(qjs_js_call)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  html::init_name_registries(true);
  return run_with_ratios(argc, argv, [](cpu_times& t) {
    t.print_ratio("100,000 host calls, to JS_Call in unpatched qjs", "ours_call_global_function/manual_time",
                  "qjs_js_call/manual_time");
  });
}
