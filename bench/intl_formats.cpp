// The Intl classes at work in a document context of our runtime, against Debian's nodejs' Intl
// on the same inputs: 100,000 NumberFormat calls (German decimals), 100,000 DateTimeFormat calls
// (the full date in German) and a Collator sort of 100,000 German words. Both sides generate the
// same inputs with the same generator before anything is timed and stay warm between runs (node
// is one process for the whole run, asked over a pipe). Node is given the locale's two decimals
// and UTC, which the system's formats fix. Each run answers a digest of its texts or of the
// sorted order, compared before the timing; each timed run answers the length of its middle text.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "qjs_peer.h"
#include "ratio_reporter.h"
#include "script_page.h"

namespace {

constexpr int call_count = 100000;

// The side's own formatters come as arguments, so that both sides run one loop.
#define INTL_SIDE(NUMBERS, DATES, COLLATOR)                                                                 \
  "const side = (() => {\n"                                                                                 \
  "  let x = 12345;\n"                                                                                      \
  "  const next = () => { x = (Math.imul(x, 1103515245) + 12345) >>> 0; return x >>> 8; };\n"               \
  "  const numbers = [], instants = [], words = [];\n"                                                      \
  "  const letters = ['a', 'b', 'c', 'e', 'é', 'ö', 'ü', 'ß', 'n', 'r', 's', 't', 'A', 'Ä', 'O', 'Z'];\n"   \
  "  for (let i = 0; i < 100000; i++) {\n"                                                                  \
  "    numbers.push((next() % 2000000 - 1000000) / 100 + 0.003);\n"                                          \
  "    instants.push(new Date(Date.UTC(1970 + next() % 100, next() % 12, 1 + next() % 28, 12)));\n"          \
  "    let w = '';\n"                                                                                       \
  "    for (let n = 3 + next() % 8; n > 0; n--) w += letters[next() % letters.length];\n"                    \
  "    words.push(w);\n"                                                                                    \
  "  }\n"                                                                                                   \
  "  const numberFormat = " NUMBERS ", dateFormat = " DATES ", collator = " COLLATOR ";\n"                 \
  "  const digest = (texts) => {\n"                                                                         \
  "    let h = 0x811c9dc5;\n"                                                                               \
  "    for (const t of texts) for (let j = 0; j < t.length; j++) h = Math.imul(h ^ t.charCodeAt(j), 16777619);\n" \
  "    return h & 0x7fffffff;\n"                                                                            \
  "  };\n"                                                                                                  \
  "  const out = new Array(100000);\n"                                                                      \
  "  const work = {\n"                                                                                      \
  "    numbers(count) { for (let i = 0; i < count; i++) out[i] = numberFormat.format(numbers[i]); return out; },\n" \
  "    dates(count) { for (let i = 0; i < count; i++) out[i] = dateFormat.format(instants[i]); return out; },\n" \
  "    sort(count) { const w = words.slice(0, count); w.sort((a, b) => collator.compare(a, b)); return w; },\n" \
  "  };\n"                                                                                                  \
  "  return {\n"                                                                                            \
  "    run(kind, count) { return work[kind](count)[count >> 1].length; },\n"                                \
  "    digest(kind, count) { return digest(work[kind](count).slice(0, count)); },\n"                        \
  "  };\n"                                                                                                  \
  "})();\n"

const char* const our_script =
    INTL_SIDE("new Intl.NumberFormat('de-DE')", "new Intl.DateTimeFormat('de-DE', {dateStyle: 'full'})",
              "new Intl.Collator('de-DE')")
    "globalThis.numbers = n => side.run('numbers', n);\n"
    "globalThis.dates = n => side.run('dates', n);\n"
    "globalThis.sort = n => side.run('sort', n);\n"
    "globalThis.numbersDigest = n => side.digest('numbers', n);\n"
    "globalThis.datesDigest = n => side.digest('dates', n);\n"
    "globalThis.sortDigest = n => side.digest('sort', n);\n";

const char* const node_script =
    INTL_SIDE("new Intl.NumberFormat('de-DE', {minimumFractionDigits: 2, maximumFractionDigits: 2})",
              "new Intl.DateTimeFormat('de-DE', {dateStyle: 'full', timeZone: 'UTC'})", "new Intl.Collator('de-DE')")
    "require('readline').createInterface({input: process.stdin}).on('line', (line) => {\n"
    "  const [command, n] = line.split(' ');\n"
    "  const [kind, digest] = command.split('-');\n"
    "  process.stdout.write((digest ? side.digest(kind, +n) : side.run(kind, +n)) + '\\n');\n"
    "});\n";

#undef INTL_SIDE

script_page& page() {
  static script_page p("<html><body></body></html>", "http://bench/intl.htm");
  static const bool ready = (p.eval(our_script), true);
  (void)ready;
  return p;
}

qjs_peer& node() {
  static qjs_peer p("intl-formats", node_script, "/usr/bin/node");
  return p;
}

// The length of the middle text, which each timed run answers; before anything is timed the
// digests of every text (or of the sorted order) must agree.
int expected(const std::string& work) {
  int ours = page().call((work + "Digest").c_str(), {call_count}), theirs = node().run(call_count, (work + "-digest").c_str());
  if (ours != theirs || ours == -1) {
    std::fprintf(stderr, "%s: the sides' texts differ (digest %d here, %d under nodejs)\n", work.c_str(), ours, theirs);
    return -1;
  }
  return page().call(work.c_str(), {call_count});
}

void timed(benchmark::State& state, const char* work, bool ours) {
  static std::map<std::string, int> digests;
  auto known = digests.find(work);
  int digest = known != digests.end() ? known->second : digests[work] = expected(work);
  timed_answer(state, digest, "the sides' texts differ",
               [&] { return ours ? page().call(work, {call_count}) : node().run(call_count, work); },
               [] { page().collect(); });
  state.counters["calls"] = double(call_count);
}

void BM_number_format_ours(benchmark::State& s) { timed(s, "numbers", true); }
void BM_number_format_node(benchmark::State& s) { timed(s, "numbers", false); }
void BM_datetime_format_ours(benchmark::State& s) { timed(s, "dates", true); }
void BM_datetime_format_node(benchmark::State& s) { timed(s, "dates", false); }
void BM_collator_sort_ours(benchmark::State& s) { timed(s, "sort", true); }
void BM_collator_sort_node(benchmark::State& s) { timed(s, "sort", false); }

BENCHMARK(BM_number_format_ours)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_number_format_node)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_datetime_format_ours)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_datetime_format_node)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_collator_sort_ours)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_collator_sort_node)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  int status = run_with_ratios(argc, argv, [](cpu_times& t) {
    std::printf("100,000 Intl calls of each kind, German\n");
    t.print_ratio("NumberFormat to nodejs' (aim 2.0x or less)", "BM_number_format_ours/manual_time", "BM_number_format_node/manual_time");
    t.print_ratio("DateTimeFormat to nodejs' (aim 2.0x or less)", "BM_datetime_format_ours/manual_time", "BM_datetime_format_node/manual_time");
    t.print_ratio("Collator sort to nodejs' (aim 2.0x or less)", "BM_collator_sort_ours/manual_time", "BM_collator_sort_node/manual_time");
  });
  script_page::close_all();
  return status;
}
