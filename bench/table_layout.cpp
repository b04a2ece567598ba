// Layout of tables against litehtml in the same run: a 2,000 x 6 table and the 300 x 6 table
// of the generated page, with the generated page's sheet (collapsed borders, padded cells) and
// text measured on the test suite's faces on both sides. Both are parsed and styled before the
// clock runs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "generated_page.h"
#include "html/markup/name_registries.h"
#include "litehtml_harfbuzz_container.h"
#include "page_layout.h"
#include "ratio_reporter.h"
#include "tool/debug_output.h"

namespace {

// Both sides lay out at this width, in the timed loops and in the heights printed by main, so text
// wraps in equal space.
constexpr int table_bench_width = 800;

std::string table_page(int rows) {
  return std::string("<html><head><style>") + generated_page_sheet + "</style></head><body>" + generated_table(rows) +
         "</body></html>";
}

// Built on first use and then shared by reference, so the 2,000 rows are generated before a timed
// loop starts and both sides parse identical markup.
const std::string& large_table() {
  static const std::string text = table_page(2000);
  return text;
}

const std::string& page_table() {
  static const std::string text = table_page(300);
  return text;
}

void ours_table(benchmark::State& state, const std::string& markup) { time_page_layout(state, markup, {table_bench_width, 600}); }

void peer_table(benchmark::State& state, const std::string& markup) {
  harfbuzz_container container;
  for (auto _ : state) {
    // The clock is stopped for parsing here and for tearing down below, so only render counts,
    // each time on a document not laid out before. The container is made outside the loop and
    // outlives every document that refers to it.
    state.PauseTiming();
    litehtml::document::ptr doc = litehtml::document::createFromString(markup.c_str(), &container, &litehtml_table_context());
    state.ResumeTiming();
    benchmark::DoNotOptimize(doc->render(table_bench_width));
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
}

void ours_table_2000(benchmark::State& s) { ours_table(s, large_table()); }
void peer_table_2000(benchmark::State& s) { peer_table(s, large_table()); }
void ours_table_300(benchmark::State& s) { ours_table(s, page_table()); }
void peer_table_300(benchmark::State& s) { peer_table(s, page_table()); }

}  // namespace

BENCHMARK(ours_table_2000)->Unit(benchmark::kMillisecond);
BENCHMARK(peer_table_2000)->Unit(benchmark::kMillisecond);
BENCHMARK(ours_table_300)->Unit(benchmark::kMillisecond);
BENCHMARK(peer_table_300)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  tool::set_debug_output(nullptr, nullptr);
  html::init_name_registries(true);
  {
    // One untimed layout on each side gives the two heights to compare. The block frees both
    // documents before the benchmarks run; the litehtml one, declared after its container, goes
    // first.
    styled_page page(large_table(), {table_bench_width, 600});
    page.lay_out();
    harfbuzz_container container;
    litehtml::document::ptr doc = litehtml::document::createFromString(large_table().c_str(), &container, &litehtml_table_context());
    doc->render(table_bench_width);
    // Steps over siblings such as the head until the body is found; without a body the printed
    // height is 0.
    html::element* body = page.doc->get_first_element_child();
    while (body && body->tag_id() != html::tag::id_body) body = body->get_next_element_sibling();
    std::printf("2,000 x 6 table: body %d px high here, %d px in litehtml\n", body ? body->layout->content_height : 0,
                doc->height());
  }
  return run_with_ratios(argc, argv, [](cpu_times& times) {
    // These strings must equal the registered function names, as results are looked up by them.
    times.print_ratio("layout of a 2,000 x 6 table, to litehtml", "ours_table_2000", "peer_table_2000");
    times.print_ratio("layout of the generated page's 300 x 6 table, to litehtml", "ours_table_300", "peer_table_300");
  });
}
