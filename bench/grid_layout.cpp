// Grids: a page of grids (areas, flexible columns, cells spanning columns and rows, so that
// most axes go through the constraint solver) laid out at 800 px; and the track solver's
// constraint systems, built as grid layout builds them, solved by our solver and by the packaged
// solver kit (python3-kiwisolver, through /usr/bin/python3) in the same run. No installed layout
// engine lays out this grid model, so the page is timed on its own and the ratio is the solver's.
#include <benchmark/benchmark.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "constraint_script.h"
#include "html/markup/name_registries.h"
#include "page_layout.h"
#include "ratio_reporter.h"
#include "support/thread_cpu_time.h"
#include "tool/debug_output.h"

namespace {

constexpr int grid_page_grids = 300, grid_page_rows = 500, grid_page_width = 800;
constexpr int grid_systems = 400;

const std::string& grid_page() {
  static const std::string text = [] {
    std::string s =
        "<html><head><style>\n"
        "body { margin: 8px; }\n"
        ".areas { flow: \"h h h\" \"n m a\" \"n f f\"; flow-columns: 120px 1* 2*; border-spacing: 6px; }\n"
        ".areas > div { min-height: 20px; padding: 2px; border: 1px solid #ccc; }\n"
        ".wide { flow: grid; flow-columns: 1* 1* 100px 1*; border-spacing-x: 4px; margin: 4px 0; }\n"
        ".wide > div { height: 16px; }\n"
        ".table { flow: grid; flow-columns: 1* 2* 1* 80px 1* 1*; border-spacing: 2px; }\n"
        ".table > div { height: 14px; }\n"
        "</style></head><body>";
    for (int i = 0; i < grid_page_grids; ++i) {
      s += "<div class=areas><div style='float:\"h\"'>head</div><div style='float:\"n\"'>nav</div>"
           "<div style='float:\"m\"'>main</div><div style='float:\"a\"'>aside</div><div style='float:\"f\"'>foot</div></div>";
      // A cell spanning columns wider than they are, and one spanning two rows.
      s += "<div class=wide><div style='left:1#;top:1#'></div><div style='left:2#;right:3#;top:1#;width:260px'></div>"
           "<div style='left:4#;top:1#;bottom:2#;height:40px'></div><div style='left:1#;right:3#;top:2#'></div></div>";
    }
    s += "<div class=table>";
    for (int r = 1; r <= grid_page_rows; ++r)
      for (int c = 1; c <= 6; ++c) s += "<div style='left:" + std::to_string(c) + "#;top:" + std::to_string(r) + "#'></div>";
    return s + "</div></body></html>";
  }();
  return text;
}

void ours_grid_page(benchmark::State& state) { time_page_layout(state, grid_page(), {grid_page_width, 600}); }

// Axes of 2 to 12 tracks with up to three spans, given room for every minimum and span, so
// that both solvers find an optimum.
const std::string& solver_script() {
  static const std::string text = [] {
    std::mt19937 rng(2024);
    kiwi_test::script_writer w;
    for (int i = 0; i < grid_systems; ++i) {
      kiwi_test::track_axis axis = kiwi_test::random_axis(rng, 2 + i % 11, i % 4);
      double need = 0;
      for (const auto& r : axis.records) need += r.gap_min + r.min;
      for (const auto& sp : axis.spans) need += sp.min;
      axis.available = std::max(axis.available, need);
      kiwi_test::write_axis(w, axis);
      w.update();
      w.end();
    }
    return w.text;
  }();
  return text;
}

std::vector<kiwi_test::program> solver_programs() {
  std::vector<kiwi_test::program> out;
  std::istringstream in(solver_script());
  for (int i = 0; i < grid_systems; ++i) out.push_back(kiwi_test::parse(in));
  return out;
}

// Every system solved once by our solver, its constraints made beforehand, as the kit's are.
void ours_track_solver(benchmark::State& state) {
  std::vector<kiwi_test::program> programs = solver_programs();
  for (auto _ : state) {
    double start = test_support::thread_cpu_seconds();
    for (const kiwi_test::program& p : programs) {
      kiwi::Solver solver;
      for (const kiwi_test::program::step& s : p.steps) benchmark::DoNotOptimize(kiwi_test::run(solver, p, s));
    }
    state.SetIterationTime(test_support::thread_cpu_seconds() - start);
  }
}

// The kit's process reads the same systems, solves them once to warm up, then times one pass
// of solving alone in its own CPU time.
const char peer_timing[] = R"py(
import time
todo = list(systems(open(sys.argv[1]).read().splitlines()))
for timed in (False, True):
    start = time.process_time()
    for vs, steps in todo:
        solver = kiwi.Solver()
        for step in steps:
            try:
                apply(solver, step)
            except ERRORS:
                pass
    if timed:
        print(repr(time.process_time() - start))
)py";

void peer_kiwisolver(benchmark::State& state) {
  const std::string driver = std::string(kiwi_test::peer_definitions) + peer_timing;
  for (auto _ : state) {
    std::string out = kiwi_test::run_peer(solver_script(), driver);
    if (out.empty()) {
      state.SkipWithError("python3-kiwisolver did not run");
      return;
    }
    state.SetIterationTime(std::stod(out));
  }
}

}  // namespace

BENCHMARK(ours_grid_page)->Unit(benchmark::kMillisecond);
BENCHMARK(ours_track_solver)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(peer_kiwisolver)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  tool::set_debug_output(nullptr, nullptr);
  html::init_name_registries(true);
  return run_with_ratios(argc, argv, [](cpu_times& t) {
    std::printf("grid page (%d area grids, %d spanning grids, a %d x 6 grid): %.2f ms, no peer lays out grids\n",
                grid_page_grids, grid_page_grids, grid_page_rows, t["ours_grid_page"]);
    t.print_ratio("track solver, 400 grid axes: ours / python3-kiwisolver", "ours_track_solver/manual_time",
                  "peer_kiwisolver/iterations:1/manual_time");
  });
}
