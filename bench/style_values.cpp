// 100,000 declarations of the structured kinds (layer shorthands, gradients, shadows,
// transforms, transitions, filters, cursors, text decorations, font variants), in blocks of
// 100: ours parsed by the declaration parser and applied to a scratch record, block by block;
// litehtml's style::add reading the same block text (it keeps most of these as text).
#include <benchmark/benchmark.h>
#include <litehtml/litehtml.h>

#include <cstdio>
#include <string>
#include <vector>

#include "html/css/css_parser.h"
#include "html/markup/name_registries.h"
#include "html/style/style.h"
#include "html/style/style_prop_list.h"
#include "ratio_reporter.h"
#include "tool/debug_output.h"

namespace {

// Fourteen sample declarations are repeated in turn into a cached set of narrow strings, and a
// second cached set widens those same strings, so both parsers read the same declarations in the
// character type each one takes. A benchmark pass walks all the blocks and gives each block new
// style objects. main looks the two pass times up by the names of the benchmark functions and
// turns them into nanoseconds per declaration and a ratio.
constexpr int value_blocks = 1000;
constexpr int block_declarations = 100;

const char* const structured_declarations[] = {
    "background: url(a.png) no-repeat 10px 20px #eee",
    "foreground: url(b.png) repeat-x",
    "background-gradient: linear-gradient(to right, red 20%, blue)",
    "background-gradient: linear-gradient(45deg, red, lime, blue)",
    "box-shadow: 2px 2px 4px red, inset 0 0 3px blue",
    "text-shadow: 1px 1px 2px #333",
    "transform: rotate(30deg) scale(2, 3) translate(10px, 4px)",
    "transform: matrix(1, 0, 0, 1, 5, 6)",
    "transition: opacity 200ms 50ms ease-in, color 1s linear",
    "transition: width 300ms",
    "filter: blur(2px) brightness(50%) drop-shadow(1px 1px red)",
    "cursor: pointer",
    "text-decoration: underline dotted red",
    "font-variant: small-caps",
};

std::vector<std::string> value_block_texts() {
  std::vector<std::string> blocks;
  // The counter runs on from block to block instead of starting again. Since 100 % 14 is 2, block
  // 0 begins at entry 0, block 1 at entry 2 and block 2 at entry 4, so neighbouring blocks differ
  // in text.
  size_t next = 0, kinds = std::size(structured_declarations);
  for (int b = 0; b < value_blocks; ++b) {
    std::string text;
    for (int d = 0; d < block_declarations; ++d) text += std::string(structured_declarations[next++ % kinds]) + ";";
    blocks.push_back(text);
  }
  return blocks;
}

const std::vector<std::string>& narrow_blocks() {
  static const std::vector<std::string> blocks = value_block_texts();
  return blocks;
}

const std::vector<std::u16string>& wide_blocks() {
  static const std::vector<std::u16string> blocks = [] {
    std::vector<std::u16string> out;
    // Copying char by char gives the right UTF-16 only because the sample declarations are plain
    // ASCII. The wide text also ends in a closing brace, which the narrow text lacks.
    for (const std::string& b : narrow_blocks()) out.emplace_back(std::u16string(b.begin(), b.end()) + u"}");
    return out;
  }();
  return blocks;
}

void ours(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::u16string& block : wide_blocks()) {
      html::css_parser p(tool::string("V"), tool::wchars(block.data(), block.size()), nullptr, tool::string("bench.css"), 1);
      tool::handle<html::style_prop_list> list(new html::style_prop_list());
      html::parse_declarations(p, list.ptr());
      // A new record for each block keeps values applied from one block out of the next.
      html::style scratch;
      list->apply_to(nullptr, &scratch, html::style::merge_all, false);
      benchmark::DoNotOptimize(scratch.box_shadow);
    }
  }
}

void peer_litehtml(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& block : narrow_blocks()) {
      litehtml::style st;
      st.add(block.c_str(), "", nullptr);
      benchmark::DoNotOptimize(st.get_property("box-shadow"));
    }
  }
}

}  // namespace

BENCHMARK(ours)->Unit(benchmark::kMillisecond);
BENCHMARK(peer_litehtml)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  tool::set_debug_output(nullptr, nullptr);
  html::init_name_registries(true);
  return run_with_ratios(argc, argv, [&](cpu_times& times) {
    // The factor 1e6 takes the times as milliseconds: with n = 100,000, a pass of 5 ms comes out
    // as 50 ns per declaration.
    double n = double(value_blocks) * block_declarations;
    std::printf("%d declarations: ours %.1f ns, litehtml %.1f ns per declaration\n", int(n), times["ours"] * 1e6 / n,
                times["peer_litehtml"] * 1e6 / n);
    times.print_ratio("time to litehtml's style::add", "ours", "peer_litehtml");
  });
}
