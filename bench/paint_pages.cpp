// Painting whole pages: a full 1920x1080 repaint of the demonstration's sample page against
// memset and memcpy of the frame's bytes; then whole processes, spawned fresh for a 0.5 KB hello
// page, an empty page and the generated 310 KB page at 800x600: the runner users get, `velko`,
// beside headless Chromium (chromium-headless-shell) and wkhtmltoimage on the same files. Every
// side is timed from its spawn to the same end: its frame written to a PNG file, then its exit.
// The runner writes its window's image once the page has settled (300 ms with nothing presented,
// as a headless run waits for transitions and timers) and then closes it; wkhtmltoimage waits
// for no scripts (--javascript-delay 0). Each picture is checked to be of the page's size.
// Then `velko` from its spawn to its first presented frame (the substitute layer writes a byte
// to VELKO_PRESENTED_FD then), beside Chromium from its spawn to the first contentful paint of
// the same file (its lifecycle event, over the remote-debugging pipe, after a blank page is sent
// to the file), both in an 800x600 window, on the hello page and the generated one; the hello
// page again with no saved font facts (a cache folder of its own, empty at each spawn), as the
// first run after an install is; and the runner alone on a page whose component takes 200 ms to
// render, to the first frame that shows the component (VELKO_PRESENTED_PIXEL names a pixel it
// draws). Memory is the peak of the PSS summed over the process and all it starts, sampled
// every millisecond up to the end point and at it (the runner stopped there), in a run of its
// own so that the sampling slows no timed run.
// Each spawn row is one process a round (after the warm-up); the rounds run every row in turn,
// so that the sides of a page spawn next to each other, and the summary gives the median of the
// rounds for each row's time and memory, and of the per-round ratios.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "first_frame.h"
#include "generated_page.h"
#include "html/markup/name_registries.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/window.h"
#include "page_file.h"
#include "process_tree.h"
#include "ratio_reporter.h"
#include "scratch_folder.h"
#include "tool/debug_output.h"

namespace {

constexpr int frame_width = 1920, frame_height = 1080;
constexpr int page_width = 800, page_height = 600;

const char* const empty_page = "<html><body></body></html>";

// The runner takes its window's client size from the root's attributes; other programs ignore
// them and are given the size on their command lines.
std::string sized_800x600(std::string text) {
  size_t at = text.find("<html");
  if (at != std::string::npos) text.insert(at + 5, " window-width=\"800px\" window-height=\"600px\"");
  return text;
}

// The hello page is kept in a file of its own, sized for the runner already: the runner's
// start-up order is written from its start too (scripts/startup_order.sh).
const std::string& hello_page() {
  static const std::string text = [] {
    std::ifstream in(VELKO_HELLO_PAGE, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  return text;
}

const page_file& hello_file() {
  static const page_file f("hello-800x600.html", hello_page());
  return f;
}
const page_file& empty_file() {
  static const page_file f("empty-800x600.html", sized_800x600(empty_page));
  return f;
}
const page_file& big_file() {
  static const page_file f("generated-800x600.html", sized_800x600(generated_page("")));
  return f;
}

// A component that spends 200 ms rendering a green box into the top left corner: a page with
// it is whole once the box shows.
const char* const slow_component =
    "<reactor type=\"Slow\"></reactor><script>class Slow { render() {"
    " const until = Date.now() + 200; while (Date.now() < until) {}"
    " return <div style=\"position:absolute;left:0;top:0;width:40px;height:40px;background:#00c853\"/>; } }</script>";
constexpr const char* component_pixel = "10,10,00C853";

const page_file& component_file() {
  static const page_file f("component-800x600.html", [] {
    std::string text = hello_page();
    return text.insert(text.find("</body>"), slow_component);
  }());
  return f;
}

// Where the runner writes its window's image.
const scratch_folder& snapshots() {
  static const scratch_folder f("snapshots");
  return f;
}
// The runner's cache folder on a first run after an install: no font facts saved yet.
const scratch_folder& fresh_cache() {
  static const scratch_folder f("cache");
  return f;
}

// A headless frame window of the client size with the page loaded from its file; null when
// no back end starts.
tool::handle<d2d::frame_window> open_page(const std::string& path, int w, int h) {
  if (!dynamic_cast<d2d::application*>(mswin::application::instance())) return nullptr;
  html::init_name_registries(true);
  html::window_params params = mswin::frame_window_params({0, 0, w, h}, true);
  tool::handle<d2d::frame_window> win(new d2d::frame_window(params));
  if (!win->create_window()) return nullptr;
  win->set_window_rect({0, 0, w, h}, true);
  ShowWindow(win->get_hwnd(), SW_SHOW);
  win->load_url(tool::chars(("file://" + path).c_str()));
  return win;
}

// The width and height in a PNG file's header; zeros when it is no PNG.
std::pair<uint32_t, uint32_t> png_size(const std::string& path) {
  unsigned char head[24] = {};
  std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(head), sizeof head);
  if (std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return {0, 0};
  auto word = [&](int at) { return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 | head[at + 3]; };
  return {word(16), word(20)};
}

// A program that writes a page's frame to a PNG file and exits.
struct frame_command {
  std::vector<std::string> argv;
  std::vector<std::string> environment;  // "NAME=value" settings
  std::string shot;                      // the file it writes
};

std::string shot_file() { return "/tmp/velko-bench-" + std::to_string(getpid()) + "-shot.png"; }

enum class side { velko, chromium, wkhtmltoimage };

frame_command command_for(side who, const std::string& page) {
  const std::string w = std::to_string(page_width), h = std::to_string(page_height);
  switch (who) {
    case side::velko:
      return {{VELKO_RUNNER, page}, {"VELKO_SNAPSHOTS=" + snapshots().path}, snapshots().path + "/velko-window-1.png"};
    case side::chromium:
      return {{"chromium-headless-shell", "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
               "--screenshot=" + shot_file(), "--window-size=" + w + "," + h, "file://" + page},
              {},
              shot_file()};
    case side::wkhtmltoimage:
      break;
  }
  return {{"wkhtmltoimage", "--quiet", "--javascript-delay", "0", "--width", w, "--height", h, page, shot_file()}, {}, shot_file()};
}

// Runs the command to its end, sampling the memory of its tree all along when asked.
spawn_result run_to_frame_file(frame_command command, bool sample) {
  std::remove(command.shot.c_str());
  quiet_actions quiet;
  auto started = std::chrono::steady_clock::now();
  pid_t pid = spawn_in_own_group(std::move(command.argv), &quiet.actions, command.environment);
  spawn_result r;
  if (!pid) return r;
  int status = 0;
  while (waitpid(pid, &status, sample ? WNOHANG : 0) == 0) r.peak_kb = std::max(r.peak_kb, tree_pss_kb(pid));
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // Helpers that outlive the program are no part of its work.
  end_process_group(pid, 0);
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
         png_size(command.shot) == std::pair<uint32_t, uint32_t>(page_width, page_height);
  std::remove(command.shot.c_str());
  return r;
}

// One process a round, timed by hand; then one more, sampled, for the peak memory.
void BM_spawn(benchmark::State& state, side who, const page_file& (*page)()) {
  for (auto _ : state) {
    spawn_result r = run_to_frame_file(command_for(who, page().path), false);
    if (!r.ok) {
      state.SkipWithError("the process did not write its frame");
      return;
    }
    state.SetIterationTime(r.seconds);
  }
  state.counters["peak_pss_MiB"] = double(run_to_frame_file(command_for(who, page().path), true).peak_kb) / 1024;
}

struct page_case {
  const char* name;
  const page_file& (*page)();
};
const page_case frame_file_pages[] = {{"hello", hello_file}, {"empty", empty_file}, {"generated_310k", big_file}};
const char* const frame_file_sides[] = {"velko", "chromium", "wkhtmltoimage"};

void register_spawns() {
  for (const page_case& p : frame_file_pages)
    for (int who = 0; who < 3; ++who)
      benchmark::RegisterBenchmark((std::string("BM_spawn_to_paint/") + p.name + "/" + frame_file_sides[who]).c_str(), BM_spawn,
                                   side(who), p.page)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1);
}

struct first_frame_case {
  const char* name;
  const page_file& (*page)();
  const char* who;
  const char* pixel;   // the runner's frame that shows it; null: its first
  bool no_font_facts;  // the runner's first run after an install
};
const first_frame_case first_frame_cases[] = {
    {"hello", hello_file, "velko", nullptr, false},
    {"hello", hello_file, "velko_no_font_facts", nullptr, true},
    {"hello", hello_file, "chromium", nullptr, false},
    {"generated_310k", big_file, "velko", nullptr, false},
    {"generated_310k", big_file, "chromium", nullptr, false},
    // Chromium has no components.
    {"component_200ms", component_file, "velko", component_pixel, false}};

// One process a round, timed by hand; then one more, sampled, for the peak memory.
void BM_first_frame(benchmark::State& state, const first_frame_case& c) {
  // The runner waits for the pixel when one is given; with no saved font facts, it starts with
  // a cache folder of its own, empty.
  std::vector<std::string> settings;
  if (c.pixel) settings.push_back(std::string("VELKO_PRESENTED_PIXEL=") + c.pixel);
  auto run = [&](bool sample) {
    if (c.no_font_facts) settings.push_back("XDG_CACHE_HOME=" + fresh_cache().emptied());
    spawn_result r = std::strcmp(c.who, "chromium") == 0 ? chromium_to_first_paint(c.page().path, sample)
                                                         : velko_to_first_frame(VELKO_RUNNER, c.page().path, settings, sample);
    if (c.no_font_facts) settings.pop_back();
    return r;
  };
  for (auto _ : state) {
    spawn_result r = run(false);
    if (!r.ok) {
      state.SkipWithError("no first frame came");
      return;
    }
    state.SetIterationTime(r.seconds);
  }
  state.counters["peak_pss_MiB"] = double(run(true).peak_kb) / 1024;
}

std::string first_frame_name(const char* page, const char* who) {
  return std::string("BM_spawn_to_first_frame/") + page + "/" + who;
}

void register_first_frames() {
  for (const first_frame_case& c : first_frame_cases)
    benchmark::RegisterBenchmark(first_frame_name(c.name, c.who).c_str(), BM_first_frame, c)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

// The medians of the rounds of every spawn row, time and peak memory, then the ratios.
void print_spawns(const cpu_times& t) {
  const std::string rounds = "/iterations:1/manual_time";
  std::printf("\nspawn to frame file and exit (median of the rounds, lowest-highest)\n");
  for (const page_case& p : frame_file_pages)
    for (const char* who : frame_file_sides) {
      std::string label = std::string(p.name) + ", " + who;
      t.print_median(label.c_str(), std::string("BM_spawn_to_paint/") + p.name + "/" + who + rounds, "ms", "peak_pss_MiB");
    }
  std::printf("\nspawn to first frame, Chromium to first contentful paint (median of the rounds, lowest-highest)\n");
  for (const first_frame_case& c : first_frame_cases) {
    std::string label = std::string(c.name) + ", " + c.who;
    t.print_median(label.c_str(), first_frame_name(c.name, c.who) + rounds, "ms", "peak_pss_MiB");
  }
  std::printf("\n");
  for (const page_case& p : frame_file_pages)
    for (const char* peer : {"chromium", "wkhtmltoimage"}) {
      std::string label = std::string("spawn to frame file and exit, ") + p.name + " / " + peer;
      std::string base = std::string("BM_spawn_to_paint/") + p.name + "/";
      t.print_ratio(label.c_str(), base + "velko" + rounds, base + peer + rounds);
    }
  for (const char* ours : {"velko", "velko_no_font_facts"})
    t.print_ratio((std::string("spawn to first frame, hello, ") + ours + " / chromium").c_str(),
                  first_frame_name("hello", ours) + rounds, first_frame_name("hello", "chromium") + rounds);
  t.print_ratio("spawn to first frame, generated_310k, velko / chromium", first_frame_name("generated_310k", "velko") + rounds,
                first_frame_name("generated_310k", "chromium") + rounds);
}

// The sample page laid out once in a 1920x1080 window, then painted whole each iteration.
void BM_repaint_sample_page(benchmark::State& state) {
  tool::set_debug_output(nullptr, nullptr);
  tool::handle<d2d::frame_window> win = open_page(VELKO_SAMPLE_PAGE, frame_width, frame_height);
  if (!win) {
    state.SkipWithError("no window");
    return;
  }
  HWND hwnd = win->get_hwnd();
  // The page's root asks the runner for a smaller window.
  win->set_window_rect({0, 0, frame_width, frame_height}, true);
  UpdateWindow(hwnd);
  for (auto _ : state) {
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
  }
  DestroyWindow(hwnd);
}
BENCHMARK(BM_repaint_sample_page)->Unit(benchmark::kMillisecond);

std::vector<uint8_t>& frame_bytes() {
  static std::vector<uint8_t> bytes(size_t(frame_width) * frame_height * 4);
  return bytes;
}

void BM_frame_memset(benchmark::State& state) {
  std::vector<uint8_t>& frame = frame_bytes();
  for (auto _ : state) {
    std::memset(frame.data(), int(state.iterations() & 0xFF), frame.size());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_frame_memset)->Unit(benchmark::kMillisecond);

void BM_frame_memcpy(benchmark::State& state) {
  std::vector<uint8_t>& frame = frame_bytes();
  std::vector<uint8_t> copy(frame.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), frame.data(), frame.size());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_frame_memcpy)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  register_spawns();
  register_first_frames();
  return run_with_ratios(argc, argv, [](cpu_times& t) {
    t.print_ratio("repaint 1920x1080 / memset of the frame", "BM_repaint_sample_page", "BM_frame_memset");
    t.print_ratio("repaint 1920x1080 / memcpy of the frame", "BM_repaint_sample_page", "BM_frame_memcpy");
    print_spawns(t);
  });
}
