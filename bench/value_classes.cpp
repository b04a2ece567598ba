// The script value classes at work: 1,000,000 Length additions with a comparison each, and
// 1,000,000 Rect intersections with a union each, through the classes' operator sets in a
// document context of our runtime; against the same arithmetic over plain objects with plain
// functions in the same context (the cost of the bindings and the operator dispatch), and the
// plain objects again under Debian's nodejs. Lengths count in thousandths and rectangles have
// whole edges, so that all three sides give the same answer, which each run must give. The node
// peer is one process for the whole run, asked over a pipe; each side is timed by this
// program's clock around its run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "qjs_peer.h"
#include "ratio_reporter.h"
#include "script_page.h"

namespace {

constexpr int steps = 1000000;

// The plain side: lengths as {unit, n} in thousandths, rectangles as {l, t, r, b}. Each side
// keeps its helpers in its own scope, so that no step looks a global name up.
#define PLAIN_VALUES                                                                                   \
  "const plain = (() => {\n"                                                                          \
  "  const { max, min } = Math;\n"                                                                    \
  "  const add = (a, b) => (a.unit === b.unit ? {unit: a.unit, n: a.n + b.n} : null);\n"              \
  "  const less = (a, b) => a.unit === b.unit && a.n < b.n;\n"                                        \
  "  const intersection = (a, b) => {\n"                                                              \
  "    const l = max(a.l, b.l), t = max(a.t, b.t), r = min(a.r, b.r), bottom = min(a.b, b.b);\n"      \
  "    return l < r && t < bottom ? {l, t, r, b: bottom} : null;\n"                                   \
  "  };\n"                                                                                            \
  "  const union = (a, b) => ({l: min(a.l, b.l), t: min(a.t, b.t), r: max(a.r, b.r), b: max(a.b, b.b)});\n" \
  "  const rects = Array.from({length: 64}, (_, i) => ({l: i % 13, t: i % 7, r: 20 + i % 11, b: 15 + i % 5}));\n" \
  "  return {\n"                                                                                      \
  "    lengths(count) {\n"                                                                            \
  "      let total = {unit: 7, n: 0}, below = 0; const step = {unit: 7, n: 1500}, limit = {unit: 7, n: 1000000};\n" \
  "      for (let i = 0; i < count; i++) {\n"                                                         \
  "        total = add(total, step);\n"                                                               \
  "        if (less(total, limit)) below++; else total = {unit: 7, n: 0};\n"                          \
  "      }\n"                                                                                         \
  "      return below;\n"                                                                             \
  "    },\n"                                                                                          \
  "    rectangles(count) {\n"                                                                         \
  "      let sum = 0;\n"                                                                              \
  "      for (let i = 0; i < count; i++) {\n"                                                         \
  "        const a = rects[i & 63], b = rects[(i + 17) & 63];\n"                                      \
  "        const common = intersection(a, b), both = union(a, b);\n"                                  \
  "        if (common) sum += common.r - common.l;\n"                                                 \
  "        sum += both.b - both.t;\n"                                                                 \
  "      }\n"                                                                                         \
  "      return sum;\n"                                                                               \
  "    },\n"                                                                                          \
  "  };\n"                                                                                            \
  "})();\n"

const char* const our_script = PLAIN_VALUES
    "globalThis.plainLengths = plain.lengths;\n"
    "globalThis.plainRectangles = plain.rectangles;\n"
    "const classes = (() => {\n"
    "  const rects = Array.from({length: 64}, (_, i) => Graphics.Rect.make(i % 13, i % 7, 20 + i % 11, 15 + i % 5));\n"
    "  return {\n"
    "    lengths(count) {\n"
    "      let total = 0px, below = 0; const step = 1.5px, limit = 1000px;\n"
    "      for (let i = 0; i < count; i++) {\n"
    "        total = total + step;\n"
    "        if (total < limit) below++; else total = 0px;\n"
    "      }\n"
    "      return below;\n"
    "    },\n"
    "    rectangles(count) {\n"
    "      let sum = 0;\n"
    "      for (let i = 0; i < count; i++) {\n"
    "        const a = rects[i & 63], b = rects[(i + 17) & 63];\n"
    "        const common = a & b, both = a | b;\n"
    "        if (common) sum += common.width;\n"
    "        sum += both.height;\n"
    "      }\n"
    "      return sum;\n"
    "    },\n"
    "  };\n"
    "})();\n"
    "globalThis.lengths = classes.lengths;\n"
    "globalThis.rectangles = classes.rectangles;\n";

const char* const node_script = PLAIN_VALUES
    "require('readline').createInterface({input: process.stdin}).on('line', (line) => {\n"
    "  const [command, n] = line.split(' ');\n"
    "  process.stdout.write((command === 'lengths' ? plain.lengths(+n) : plain.rectangles(+n)) + '\\n');\n"
    "});\n";

#undef PLAIN_VALUES

script_page& page() {
  static script_page p("<html><body></body></html>", "http://bench/values.htm");
  static const bool ready = (p.eval(our_script), true);
  (void)ready;
  return p;
}

qjs_peer& node() {
  static qjs_peer p("plain-values", node_script, "/usr/bin/node");
  return p;
}

// The value classes' answer, which the plain sides must give too.
int expected(const char* function) {
  static int lengths = page().call("lengths", {steps});
  static int rectangles = page().call("rectangles", {steps});
  return std::string(function) == "lengths" ? lengths : rectangles;
}

void timed(benchmark::State& state, const char* kind, int (*run)()) {
  timed_answer(state, expected(kind), "the plain objects answer otherwise than the value classes", run, [] { page().collect(); });
  state.counters["steps"] = double(steps);
}

void BM_length_classes(benchmark::State& s) { timed(s, "lengths", [] { return page().call("lengths", {steps}); }); }
void BM_length_plain(benchmark::State& s) { timed(s, "lengths", [] { return page().call("plainLengths", {steps}); }); }
void BM_length_node(benchmark::State& s) { timed(s, "lengths", [] { return node().run(steps, "lengths"); }); }
void BM_rect_classes(benchmark::State& s) { timed(s, "rectangles", [] { return page().call("rectangles", {steps}); }); }
void BM_rect_plain(benchmark::State& s) { timed(s, "rectangles", [] { return page().call("plainRectangles", {steps}); }); }
void BM_rect_node(benchmark::State& s) { timed(s, "rectangles", [] { return node().run(steps, "rectangles"); }); }

BENCHMARK(BM_length_classes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_length_plain)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_length_node)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_rect_classes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_rect_plain)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_rect_node)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  int status = run_with_ratios(argc, argv, [](cpu_times& t) {
    std::printf("value classes to plain objects with plain functions, %d steps each\n", steps);
    t.print_ratio("lengths, to plain objects in our QuickJS (aim 3x)", "BM_length_classes/manual_time",
                  "BM_length_plain/manual_time");
    t.print_ratio("rectangles, to plain objects in our QuickJS (aim 3x)", "BM_rect_classes/manual_time",
                  "BM_rect_plain/manual_time");
    t.print_ratio("lengths, to plain objects under nodejs", "BM_length_classes/manual_time", "BM_length_node/manual_time");
    t.print_ratio("rectangles, to plain objects under nodejs", "BM_rect_classes/manual_time", "BM_rect_node/manual_time");
  });
  script_page::close_all();
  return status;
}
