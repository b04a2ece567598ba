// A page of three frames, each showing the generated 310 KB page, in an 800x600 window: the
// runner users get, `velko`, from its spawn to its first presented frame in which all three
// frames show their document (a pixel of each frame's margin has the inner page's background,
// VELKO_PRESENTED_PIXEL), beside headless Chromium from its spawn to the first contentful paint
// of all three of its iframes of the same files. One process a round after the warm-up; the
// rounds run both sides in turn, and the summary gives the median of the rounds and of the
// per-round ratios. Aim: the runner at least 5 times as fast.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "first_frame.h"
#include "generated_page.h"
#include "page_file.h"
#include "ratio_reporter.h"

namespace {

constexpr int frame_count = 3, frame_height = 200;

// The inner page's background, which its margin shows once it is painted.
constexpr const char* inner_background = "#c0ffee";

const page_file& inner_file() {
  static const page_file f("three-frames-inner.html",
                           generated_page((std::string("html { background: ") + inner_background + "; }").c_str()));
  return f;
}

// Three frames stacked, each the window's width and a third of its height, without borders. The
// runner takes its window's client size from the root's attributes; Chromium is given it.
const page_file& frames_file() {
  static const page_file f("three-frames.html", [] {
    std::string text = "<html window-width=\"800px\" window-height=\"600px\"><head><style>"
                       "body { margin: 0; } iframe { display: block; width: 800px; height: " +
                       std::to_string(frame_height) + "px; border: 0; margin: 0; padding: 0; }</style></head><body>";
    for (int i = 0; i < frame_count; ++i) text += "<iframe src=\"" + file_url(inner_file()) + "\"></iframe>";
    return text + "</body></html>";
  }());
  return f;
}

// A point in the top margin of each frame's page.
std::string frames_pixels() {
  std::string out;
  for (int i = 0; i < frame_count; ++i)
    out += (out.empty() ? "" : ";") + std::string("4,") + std::to_string(i * frame_height + 4) + ",C0FFEE";
  return out;
}

spawn_result run_side(const char* who, bool sample) {
  if (std::strcmp(who, "chromium") == 0) return chromium_to_first_paint(frames_file().path, sample, 800, 600, frame_count);
  return velko_to_first_frame(VELKO_RUNNER, frames_file().path, {"VELKO_PRESENTED_PIXEL=" + frames_pixels()}, sample);
}

// One process a round, timed by hand; then one more, sampled, for the peak memory.
void BM_three_frames(benchmark::State& state, const char* who) {
  for (auto _ : state) {
    spawn_result r = run_side(who, false);
    if (!r.ok) {
      state.SkipWithError("the frames never all showed");
      return;
    }
    state.SetIterationTime(r.seconds);
  }
  state.counters["peak_pss_MiB"] = double(run_side(who, true).peak_kb) / 1024;
}

const char* const three_frames_sides[] = {"velko", "chromium"};

std::string three_frames_name(const char* who) { return std::string("BM_spawn_to_three_frames/generated_310k/") + who; }

}  // namespace

int main(int argc, char** argv) {
  for (const char* who : three_frames_sides)
    benchmark::RegisterBenchmark(three_frames_name(who).c_str(), BM_three_frames, who)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  return run_with_ratios(argc, argv, [](cpu_times& t) {
    const std::string rounds = "/iterations:1/manual_time";
    std::printf("\nspawn to three frames shown, Chromium to their first contentful paints (median of the rounds, lowest-highest)\n");
    for (const char* who : three_frames_sides) t.print_median(who, three_frames_name(who) + rounds, "ms", "peak_pss_MiB");
    std::printf("\n");
    t.print_ratio("spawn to three frames shown, velko / chromium (aim: 0.2 or less)", three_frames_name("velko") + rounds,
                  three_frames_name("chromium") + rounds);
  });
}
