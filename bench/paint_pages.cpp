// Painting whole pages: a full 1920x1080 repaint of the laid-out sample page against memset and
// memcpy of the frame's bytes; then, each in a fresh process, spawn to the first painted
// WM_PAINT of a 0.5 KB hello page and of an empty page (with the peak PSS of that process),
// and the generated 310 KB page from bytes to pixels at 800x600, beside headless Chromium
// (chromium-headless-shell, to its screenshot) and wkhtmltoimage on the same files.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "generated_page.h"
#include "html/markup/name_registries.h"
#include "peak_memory.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/window.h"
#include "ratio_reporter.h"
#include "tool/debug_output.h"

extern char** environ;

namespace {

constexpr int frame_width = 1920, frame_height = 1080;

const char* const hello_page =
    "<html><head><title>Hello</title><style>body { margin: 16px; font: 14px sans-serif; color: #222; }"
    " h1 { color: #1d4e89; } .note { padding: 6px; border: 1px solid #ccc; border-radius: 4px; }</style></head>"
    "<body><h1>Hello from a small page</h1><p>This greeting weighs about half a kilobyte: a heading, two "
    "paragraphs and a short list, as the first window of a small application shows.</p><ul><li>one</li>"
    "<li>two</li><li>three</li></ul><p class=note>A note in a rounded box closes it.</p></body></html>";
const char* const empty_page = "<html><body></body></html>";

// A page written to a file the processes load, removed at exit.
struct page_file {
  std::string path;
  page_file(const char* name, const std::string& text) {
    path = std::string("/tmp/velko-bench-") + std::to_string(getpid()) + "-" + name;
    std::ofstream(path, std::ios::binary) << text;
  }
  ~page_file() { std::remove(path.c_str()); }
};

const page_file& hello_file() {
  static const page_file f("hello.html", hello_page);
  return f;
}
const page_file& empty_file() {
  static const page_file f("empty.html", empty_page);
  return f;
}
const page_file& big_file() {
  static const page_file f("generated.html", generated_page(""));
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

// The child: opens the page at the size, paints once, tells the parent, then its PSS (reading
// it walks every mapping, which is no part of the time to the paint), and ends.
int paint_child(const char* path, int w, int h) {
  tool::set_debug_output(nullptr, nullptr);
  tool::handle<d2d::frame_window> win = open_page(path, w, h);
  if (!win) return 1;
  UpdateWindow(win->get_hwnd());
  std::printf("painted\n");
  std::fflush(stdout);
  std::printf("pss %ld\n", proc_kb("/proc/self/smaps_rollup", "Pss: %ld kB"));
  std::fflush(stdout);
  std::_Exit(0);
}

struct spawn_result {
  double seconds = 0;      // spawn to the first paint (ours) or to the process' end (peers)
  long peak_kb = 0;        // our child's PSS after its paint; a peer's largest resident size
  bool ok = false;
};

// Runs the command, reading its output for "painted" and "pss <kB>" when `ours`, and waits for
// its end.
spawn_result run_process(std::vector<std::string> argv, bool ours) {
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  auto started = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  spawn_result r;
  if (spawned != 0) {
    close(out[0]);
    return r;
  }
  FILE* from = fdopen(out[0], "r");
  char line[128];
  if (ours && from && std::fgets(line, sizeof line, from) && std::strcmp(line, "painted\n") == 0) {
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    r.ok = std::fgets(line, sizeof line, from) && std::sscanf(line, "pss %ld", &r.peak_kb) == 1;
  }
  while (from && std::fgets(line, sizeof line, from)) {
  }
  if (from) std::fclose(from);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (!ours) {
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    r.peak_kb = usage.ru_maxrss;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  return r;
}

std::string own_program() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, size_t(n)) : std::string();
}

std::vector<std::string> command_for(int who, const std::string& page, int w, int h) {
  const std::string shot = "/tmp/velko-bench-" + std::to_string(getpid()) + "-shot.png";
  switch (who) {
    case 0: return {own_program(), "--paint-child", page, std::to_string(w), std::to_string(h)};
    case 1:
      return {"chromium-headless-shell", "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
              "--screenshot=" + shot, "--window-size=" + std::to_string(w) + "," + std::to_string(h), "file://" + page};
    default:
      return {"wkhtmltoimage", "--quiet", "--width", std::to_string(w), "--height", std::to_string(h), page, shot};
  }
}

// One process per iteration, timed by hand; the peak memory goes to a counter.
void BM_spawn(benchmark::State& state, int who, const page_file& (*page)(), int w, int h) {
  long peak = 0;
  for (auto _ : state) {
    spawn_result r = run_process(command_for(who, page().path, w, h), who == 0);
    if (!r.ok) {
      state.SkipWithError("the process did not paint");
      return;
    }
    state.SetIterationTime(r.seconds);
    peak = std::max(peak, r.peak_kb);
  }
  state.counters["peak_MiB"] = double(peak) / 1024;
}

void register_spawns() {
  struct page_case {
    const char* name;
    const page_file& (*page)();
    int w, h;
  } pages[] = {{"hello", hello_file, 800, 600}, {"empty", empty_file, 800, 600}, {"generated_310k", big_file, 800, 600}};
  const char* peers[] = {"velko", "chromium", "wkhtmltoimage"};
  for (const page_case& p : pages)
    for (int who = 0; who < 3; ++who)
      benchmark::RegisterBenchmark((std::string("BM_spawn_to_paint/") + p.name + "/" + peers[who]).c_str(), BM_spawn, who,
                                   p.page, p.w, p.h)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1);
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
  if (argc == 5 && std::strcmp(argv[1], "--paint-child") == 0) return paint_child(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  register_spawns();
  return run_with_ratios(argc, argv, [](cpu_times& t) {
    t.print_ratio("repaint 1920x1080 / memset of the frame", "BM_repaint_sample_page", "BM_frame_memset");
    t.print_ratio("repaint 1920x1080 / memcpy of the frame", "BM_repaint_sample_page", "BM_frame_memcpy");
    for (const char* page : {"hello", "empty", "generated_310k"})
      for (const char* peer : {"chromium", "wkhtmltoimage"}) {
        std::string label = std::string("spawn to paint, ") + page + " / " + peer;
        std::string base = std::string("BM_spawn_to_paint/") + page + "/";
        t.print_ratio(label.c_str(), base + "velko/iterations:1/manual_time", base + peer + "/iterations:1/manual_time");
      }
  });
}
