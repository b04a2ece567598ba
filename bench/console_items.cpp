// The inspector's console items against Node's util.format: 100,000 calls of formats of "%s",
// "%d", "%i" and "%%" (where the two dialects agree) with generated numbers and words, in a
// document context of our runtime ("@debug"'s sublimatedPrint, whose first item is the text) and
// under Debian's nodejs (one process for the whole run, asked over a pipe). Both sides build the
// same argument lists with the same generator before anything is timed; each run answers a
// digest of its texts, compared before the timing.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "qjs_peer.h"
#include "ratio_reporter.h"
#include "script_page.h"

namespace {

constexpr int call_count = 100000;

// The side's formatter comes as an argument, so that both sides run one loop.
#define ITEMS_SIDE(FORMAT)                                                                                    \
  "const side = (() => {\n"                                                                                   \
  "  let x = 12345;\n"                                                                                        \
  "  const next = () => { x = (Math.imul(x, 1103515245) + 12345) >>> 0; return x >>> 8; };\n"                 \
  "  const words = ['alpha', 'beta', 'gamma', 'delta', 'épsilon', 'zeta'];\n"                                 \
  "  const formats = ['%d items of %s', '%s: %i%%', 'row %d, col %d: %s'];\n"                          \
  "  const calls = [];\n"                                                                                     \
  "  for (let i = 0; i < 100000; i++) {\n"                                                                    \
  "    const f = formats[next() % 3];\n"                                                                      \
  "    const n = next() % 200000 - 100000, w = words[next() % words.length];\n"                               \
  "    calls.push(f[0] === 'r' ? [f, n, next() % 100, w] : f[0] === '%' && f[1] === 'd' ? [f, n, w] : [f, w, n]);\n" \
  "  }\n"                                                                                                     \
  "  const format = " FORMAT ";\n"                                                                            \
  "  const out = new Array(100000);\n"                                                                        \
  "  const work = count => { for (let i = 0; i < count; i++) out[i] = format(calls[i]); return out; };\n"     \
  "  return {\n"                                                                                              \
  "    run(count) { return work(count)[count >> 1].length; },\n"                                              \
  "    digest(count) {\n"                                                                                     \
  "      let h = 0x811c9dc5;\n"                                                                               \
  "      for (const t of work(count).slice(0, count))\n"                                                      \
  "        for (let j = 0; j < t.length; j++) h = Math.imul(h ^ t.charCodeAt(j), 16777619);\n"               \
  "      return h & 0x7fffffff;\n"                                                                            \
  "    },\n"                                                                                                  \
  "  };\n"                                                                                                    \
  "})();\n"

const char* const our_script =
    "globalThis.D = evalModule('export * from \"@debug\"');\n"
    ITEMS_SIDE("args => D.sublimatedPrint(args)[0]")
    "globalThis.items = n => side.run(n);\n"
    "globalThis.itemsDigest = n => side.digest(n);\n";

const char* const node_script =
    "const util = require('util');\n"
    ITEMS_SIDE("args => util.format.apply(null, args)")
    "require('readline').createInterface({input: process.stdin}).on('line', (line) => {\n"
    "  const [command, n] = line.split(' ');\n"
    "  process.stdout.write((command === 'digest' ? side.digest(+n) : side.run(+n)) + '\\n');\n"
    "});\n";

#undef ITEMS_SIDE

script_page& page() {
  static script_page p("<html><body></body></html>", "http://bench/items.htm");
  static const bool ready = (p.eval(our_script), true);
  (void)ready;
  return p;
}

qjs_peer& node() {
  static qjs_peer p("console-items", node_script, "/usr/bin/node");
  return p;
}

// The length of the middle text, which each timed run answers; before anything is timed the
// digests of every text must agree.
int expected() {
  int ours = page().call("itemsDigest", {call_count}), theirs = node().run(call_count, "digest");
  if (ours != theirs || ours == -1) {
    std::fprintf(stderr, "the sides' texts differ (digest %d here, %d under nodejs)\n", ours, theirs);
    return -1;
  }
  return page().call("items", {call_count});
}

void timed(benchmark::State& state, bool ours) {
  static const int answer = expected();
  timed_answer(state, answer, "the sides' texts differ",
               [&] { return ours ? page().call("items", {call_count}) : node().run(call_count, "run"); },
               [] { page().collect(); });
  state.counters["calls"] = double(call_count);
}

void BM_console_items_ours(benchmark::State& s) { timed(s, true); }
void BM_console_items_node(benchmark::State& s) { timed(s, false); }

BENCHMARK(BM_console_items_ours)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_console_items_node)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  int status = run_with_ratios(argc, argv, [](cpu_times& t) {
    std::printf("100,000 console calls of \"%%s\", \"%%d\", \"%%i\" and \"%%%%\"\n");
    t.print_ratio("sublimatedPrint to nodejs' util.format (aim 1.0x or less)", "BM_console_items_ours/manual_time",
                  "BM_console_items_node/manual_time");
  });
  script_page::close_all();
  return status;
}
