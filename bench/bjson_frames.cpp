// Framed binary JSON against JSON text: 10 MB of mixed values (records of numbers, strings,
// booleans, nulls, arrays and nested objects) packed into one framed message and cut back into
// a value by a stream, against JSON.stringify and JSON.parse of the same values in the same
// runtime. Both sides' values must come back equal to the original (compared once, untimed).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "quickjs.h"
#include "ratio_reporter.h"
#include "xdomjs/modules/bjson_stream.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/runtime.h"

namespace {

const char* const setup =
    "globalThis.values = [];"
    "for (let k = 0, length = 2; length < 10e6; ++k) {"
    "  const record = {id: k, name: 'item ' + k, price: k * 1.25, sold: k % 3 == 0, note: k % 5 ? null : 'five',"
    "                  tags: ['a' + k % 7, 'b'], size: {w: k % 100, h: 0.5 + k % 10}};"
    "  values.push(record);"
    "  length += JSON.stringify(record).length + 1;"
    "}"
    "globalThis.keep = v => { globalThis.back = v; };"
    "globalThis.viaJson = () => { globalThis.back = JSON.parse(JSON.stringify(values)); };"
    "globalThis.sameAsValues = () => JSON.stringify(back) === JSON.stringify(values);";

class value_bench {
public:
  value_bench() : ctx_(JS_NewContext(qjs::runtime::current().engine)) {
    JS_FreeValue(ctx_, JS_Eval(ctx_, setup, std::strlen(setup), "setup.js", JS_EVAL_TYPE_GLOBAL));
    global_ = qjs::hvalue::adopt(JS_GetGlobalObject(ctx_));
    values_ = property("values");
    keep_ = property("keep");
  }

  // Packs the values and feeds the message to a new stream, whose handler keeps the value.
  void framed() {
    qjs::hvalue message = qjs::hvalue::adopt(qjs::bjson_stream::pack(ctx_, values_.get()));
    size_t size = 0;
    uint8_t* bytes = JS_GetArrayBuffer(ctx_, &size, message.get());
    qjs::bjson_stream stream;
    stream.feed(ctx_, tool::bytes(bytes, size), keep_.get());
  }
  void json() { JS_FreeValue(ctx_, call("viaJson")); }
  // Whether the value that came back equals the original; drops it.
  bool came_back() {
    bool same = JS_ToBool(ctx_, qjs::hvalue::adopt(call("sameAsValues")).get());
    JS_SetPropertyStr(ctx_, global_.get(), "back", JS_UNDEFINED);
    return same;
  }

private:
  qjs::hvalue property(const char* name) { return qjs::hvalue::adopt(JS_GetPropertyStr(ctx_, global_.get(), name)); }
  JSValue call(const char* name) { return JS_Call(ctx_, property(name).get(), JS_UNDEFINED, 0, nullptr); }

  JSContext* ctx_;
  qjs::hvalue global_, values_, keep_;
};

value_bench& bench() {
  static value_bench b;
  return b;
}

template <class F>
void timed_round_trip(benchmark::State& state, F&& round_trip) {
  for (auto _ : state) {
    auto started = std::chrono::steady_clock::now();
    round_trip();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    if (!bench().came_back()) {
      state.SkipWithError("the values did not come back");
      return;
    }
  }
}

void BM_bjson_pack_feed(benchmark::State& state) { timed_round_trip(state, [] { bench().framed(); }); }
void BM_json_stringify_parse(benchmark::State& state) {
  timed_round_trip(state, [] { bench().json(); });
}

BENCHMARK(BM_bjson_pack_feed)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_json_stringify_parse)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return run_with_ratios(argc, argv, [](cpu_times& t) {
    std::printf("to JSON.stringify and JSON.parse of the same 10 MB of values\n");
    t.print_ratio("pack and feed", "BM_bjson_pack_feed/manual_time", "BM_json_stringify_parse/manual_time");
  });
}
