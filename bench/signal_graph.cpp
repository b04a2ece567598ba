// Signals on a graph of 1,000 nodes: 200 sources, a lattice of 600 computed signals in four
// layers of 150 (each reads two neighbours of the layer before) and 200 effects (each keeps the
// last value of one node of the last layer), taking 10,000 changes of the sources; in a document
// context of our runtime, against @preact/signals-core on the same graph in the unpatched qjs
// that scripts/bench.sh builds. Each run builds its graph (cold) and answers the sum of the
// values the effects saw last, which both sides must give alike. The peer is one process for
// the whole run, asked over a pipe; each side is timed by this program's clock around its run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "qjs_peer.h"
#include "ratio_reporter.h"
#include "script_page.h"

namespace {

constexpr int changes = 10000;

// The graph and its changes, over the three factories each side names signal, computed, effect.
#define GRAPH_RUN                                                                              \
  "function run(n) {"                                                                          \
  "  const sources = Array.from({length: 200}, (_, i) => signal(i));"                          \
  "  let layer = sources;"                                                                     \
  "  for (let l = 0; l < 4; l++) {"                                                            \
  "    const before = layer;"                                                                  \
  "    layer = Array.from({length: 150}, (_, j) => computed(() =>"                             \
  "      (before[j % before.length].value + before[(j + 1) % before.length].value) | 0));"    \
  "  }"                                                                                        \
  "  const seen = new Array(200).fill(0);"                                                     \
  "  const effects = seen.map((_, e) => effect(() => { seen[e] = layer[e % 150].value }));"  \
  "  for (let k = 0; k < n; k++) sources[(k * 37) % 200].value = k;"                           \
  "  let sum = 0; for (const v of seen) sum = (sum + v) | 0;"                                  \
  "  for (const e of effects) dispose(e);"                                                     \
  "  return sum;"                                                                              \
  "}"

const char* const our_script =
    "const signal = Reactor.signal, computed = Reactor.computed, effect = Reactor.effect;"
    "const dispose = (e) => e.dispose();" GRAPH_RUN "globalThis.run = run;";

const std::string peer_script = std::string("import * as std from 'std';\n") +
                                "import { signal, computed, effect } from '" VELKO_SIGNALS_CORE "';\n"
                                "const dispose = (e) => e();\n" GRAPH_RUN
                                "\nlet line;\n"
                                "while ((line = std.in.getline()) !== null) {\n"
                                "  std.out.puts(run(+line) + '\\n');\n"
                                "  std.out.flush();\n"
                                "}\n";

#undef GRAPH_RUN

script_page& page() {
  static script_page p("<html><body></body></html>", "http://bench/graph.htm");
  static const bool ready = (p.eval(our_script), true);
  (void)ready;
  return p;
}

qjs_peer& peer() {
  static qjs_peer p("signals-core", peer_script.c_str());
  return p;
}

void collect() { page().collect(); }

// Our answer, which the peer's must equal.
int expected_sum() {
  static int sum = [] {
    int s = page().call("run", {changes});
    collect();
    return s;
  }();
  return sum;
}

template <class F>
void timed_run(benchmark::State& state, F&& run, void (*after)() = nullptr) {
  timed_answer(state, expected_sum(), "the effects saw other values on the two sides", run, after);
  state.counters["changes"] = double(changes);
}

void BM_reactor_signals(benchmark::State& state) {
  timed_run(state, [] { return page().call("run", {changes}); }, collect);
}
void BM_signals_core(benchmark::State& state) { timed_run(state, [] { return peer().run(changes); }); }

BENCHMARK(BM_reactor_signals)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_signals_core)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  int status = run_with_ratios(argc, argv, [](cpu_times& t) {
    std::printf("to @preact/signals-core in the unpatched qjs, the same graph and %d changes\n", changes);
    t.print_ratio("1,000-node graph", "BM_reactor_signals/manual_time", "BM_signals_core/manual_time");
  });
  script_page::close_all();
  return status;
}
