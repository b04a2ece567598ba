// Painting whole pages: a full 1920x1080 repaint of the demonstration's sample page against
// memset and memcpy of the frame's bytes; then whole processes, spawned fresh for a 0.5 KB hello
// page, an empty page and the generated 310 KB page at 800x600, ours beside headless Chromium
// (chromium-headless-shell) and wkhtmltoimage on the same files. Every side is timed from its
// spawn to the same end: its first frame written to a PNG file, then its exit; wkhtmltoimage
// waits for no scripts (--javascript-delay 0). Each picture is checked to be of the page's size.
// Then the runner itself, `velko`, from its spawn to its first presented frame (the substitute
// layer writes a byte to VELKO_PRESENTED_FD then), beside Chromium from its spawn to the first
// contentful paint of the same file (its lifecycle event, over the remote-debugging pipe, after
// a blank page is sent to the file), both in an 800x600 window, on the hello page and the
// generated one; and the runner alone on a page whose component takes 200 ms to render, to the
// first frame that shows the component (VELKO_PRESENTED_PIXEL names a pixel it draws). Memory is the peak of the PSS summed over the process and all it starts,
// sampled in a run of its own so that the sampling slows no timed run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "cdp_pipe.h"
#include "generated_page.h"
#include "gool/png_encode.h"
#include "html/markup/name_registries.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/window.h"
#include "page_file.h"
#include "process_tree.h"
#include "ratio_reporter.h"
#include "tool/debug_output.h"
#include "winapi_testing.h"

namespace {

constexpr int frame_width = 1920, frame_height = 1080;

const char* const hello_page =
    "<html><head><title>Hello</title><style>body { margin: 16px; font: 14px sans-serif; color: #222; }"
    " h1 { color: #1d4e89; } .note { padding: 6px; border: 1px solid #ccc; border-radius: 4px; }</style></head>"
    "<body><h1>Hello from a small page</h1><p>This greeting weighs about half a kilobyte: a heading, two "
    "paragraphs and a short list, as the first window of a small application shows.</p><ul><li>one</li>"
    "<li>two</li><li>three</li></ul><p class=note>A note in a rounded box closes it.</p></body></html>";
const char* const empty_page = "<html><body></body></html>";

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

// The runner takes its window's client size from the root's attributes; other programs ignore
// them.
std::string sized_800x600(std::string text) {
  size_t at = text.find("<html");
  if (at != std::string::npos) text.insert(at + 5, " window-width=\"800px\" window-height=\"600px\"");
  return text;
}

const page_file& hello_sized_file() {
  static const page_file f("hello-800x600.html", sized_800x600(hello_page));
  return f;
}
const page_file& big_sized_file() {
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

std::string with_slow_component(std::string text) {
  text.insert(text.find("</body>"), slow_component);
  return text;
}

const page_file& component_sized_file() {
  static const page_file f("component-800x600.html", sized_800x600(with_slow_component(hello_page)));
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

bool write_to_file(void* file, const uint8_t* bytes, size_t count) {
  return std::fwrite(bytes, 1, count, static_cast<std::FILE*>(file)) == count;
}

// The child: opens the page at the size, paints its first frame, writes it to the PNG file and
// ends as a program does.
int paint_child(const char* path, int w, int h, const char* shot) {
  tool::set_debug_output(nullptr, nullptr);
  tool::handle<d2d::frame_window> win = open_page(path, w, h);
  if (!win) return 1;
  HWND hwnd = win->get_hwnd();
  UpdateWindow(hwnd);
  winapi_testing::window_pixels frame = winapi_testing::backing_image(hwnd);
  std::vector<const uint8_t*> rows;
  for (int y = 0; y < frame.height; ++y) rows.push_back(reinterpret_cast<const uint8_t*>(&frame.pixels[size_t(y) * size_t(frame.width)]));
  std::FILE* file = std::fopen(shot, "wb");
  bool written = file && gool::png::encode_rows(rows.data(), uint32_t(frame.width), uint32_t(frame.height), write_to_file, file);
  if (file) written &= std::fclose(file) == 0;
  DestroyWindow(hwnd);
  return written ? 0 : 1;
}

// The width and height in a PNG file's header; zeros when it is no PNG.
std::pair<uint32_t, uint32_t> png_size(const std::string& path) {
  unsigned char head[24] = {};
  std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(head), sizeof head);
  if (std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return {0, 0};
  auto word = [&](int at) { return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 | head[at + 3]; };
  return {word(16), word(20)};
}

struct spawn_result {
  double seconds = 0;  // spawn to the exit
  long peak_kb = 0;    // the largest summed PSS of the tree, when sampled
  bool ok = false;     // exited with success, having written a picture of the size asked for
};

// Runs the command to its end, sampling the memory of its tree all along when asked.
spawn_result run_process(std::vector<std::string> argv, const std::string& shot, int w, int h, bool sample) {
  std::remove(shot.c_str());
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  auto started = std::chrono::steady_clock::now();
  pid_t pid = spawn_in_own_group(std::move(argv), &actions);
  posix_spawn_file_actions_destroy(&actions);
  spawn_result r;
  if (!pid) return r;
  int status = 0;
  while (waitpid(pid, &status, sample ? WNOHANG : 0) == 0) r.peak_kb = std::max(r.peak_kb, tree_pss_kb(pid));
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // Helpers that outlive the program are no part of its work.
  end_process_group(pid, 0);
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && png_size(shot) == std::pair<uint32_t, uint32_t>(w, h);
  return r;
}

std::string own_program() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, size_t(n)) : std::string();
}

std::string shot_file() { return "/tmp/velko-bench-" + std::to_string(getpid()) + "-shot.png"; }

std::vector<std::string> command_for(int who, const std::string& page, int w, int h) {
  const std::string shot = shot_file();
  switch (who) {
    case 0: return {own_program(), "--paint-child", page, std::to_string(w), std::to_string(h), shot};
    case 1:
      return {"chromium-headless-shell", "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
              "--screenshot=" + shot, "--window-size=" + std::to_string(w) + "," + std::to_string(h), "file://" + page};
    default:
      return {"wkhtmltoimage", "--quiet", "--javascript-delay", "0", "--width", std::to_string(w), "--height",
              std::to_string(h), page, shot};
  }
}

// One process per iteration, timed by hand; then one more, sampled, for the peak memory.
void BM_spawn(benchmark::State& state, int who, const page_file& (*page)(), int w, int h) {
  for (auto _ : state) {
    spawn_result r = run_process(command_for(who, page().path, w, h), shot_file(), w, h, false);
    if (!r.ok) {
      state.SkipWithError("the process did not write its frame");
      return;
    }
    state.SetIterationTime(r.seconds);
  }
  spawn_result sampled = run_process(command_for(who, page().path, w, h), shot_file(), w, h, true);
  state.counters["peak_pss_MiB"] = double(sampled.peak_kb) / 1024;
  std::remove(shot_file().c_str());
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

// The runner to its first presented frame, or to the first that shows the pixel when one is
// given: a byte on the pipe named by VELKO_PRESENTED_FD.
spawn_result velko_to_first_frame(const std::string& page, const char* pixel, bool sample) {
  int presented[2];
  if (pipe(presented) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, presented[1], 3);
  setenv("VELKO_PRESENTED_FD", "3", 1);
  if (pixel) setenv("VELKO_PRESENTED_PIXEL", pixel, 1);
  auto started = std::chrono::steady_clock::now();
  pid_t pid = spawn_in_own_group({VELKO_RUNNER, page}, &actions);
  unsetenv("VELKO_PRESENTED_FD");
  unsetenv("VELKO_PRESENTED_PIXEL");
  posix_spawn_file_actions_destroy(&actions);
  close(presented[1]);
  spawn_result r;
  char byte = 0;
  for (pollfd p{presented[0], POLLIN, 0}; pid;) {
    if (poll(&p, 1, sample ? 1 : 30000) != 0) {
      r.ok = read(presented[0], &byte, 1) == 1 && byte == 'p';
      break;
    }
    if (!sample) break;
    r.peak_kb = std::max(r.peak_kb, tree_pss_kb(pid));
  }
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  close(presented[0]);
  if (pid) end_process_group(pid, 0);
  return r;
}

// Chromium to the first contentful paint of the file, in a tab of 800x600 that goes there from
// a blank page once its lifecycle events are on.
spawn_result chromium_to_first_paint(const std::string& page, bool sample) {
  auto started = std::chrono::steady_clock::now();
  cdp_pipe browser;
  spawn_result r;
  if (!browser.start({"chromium-headless-shell", "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                      "--remote-debugging-pipe", "--window-size=800,600", "about:blank"}))
    return r;
  std::string target = cdp_pipe::field(
      browser.call("Target.createTarget", "{\"url\":\"about:blank\",\"width\":800,\"height\":600}"), "targetId");
  std::string session =
      cdp_pipe::field(browser.call("Target.attachToTarget", "{\"targetId\":\"" + target + "\",\"flatten\":true}"), "sessionId");
  if (target.empty() || session.empty()) return r;
  browser.call("Page.enable", "{}", session);
  browser.call("Page.setLifecycleEventsEnabled", "{\"enabled\":true}", session);
  browser.send("Page.navigate", "{\"url\":\"file://" + page + "\"}", session);
  auto limit = started + std::chrono::seconds(30);
  while (!r.ok && std::chrono::steady_clock::now() < limit) {
    r.ok = browser.wait_event("\"name\":\"firstContentfulPaint\"", sample ? 1 : 30000);
    if (sample) r.peak_kb = std::max(r.peak_kb, tree_pss_kb(browser.pid()));
  }
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  browser.close();
  return r;
}

// One process per iteration, timed by hand; then one more, sampled, for the peak memory.
void BM_first_frame(benchmark::State& state, bool velko, const page_file& (*page)(), const char* pixel) {
  auto run = [&](bool sample) {
    return velko ? velko_to_first_frame(page().path, pixel, sample) : chromium_to_first_paint(page().path, sample);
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

void register_first_frames() {
  struct first_frame_case {
    const char* name;
    const page_file& (*page)();
    const char* pixel;   // the runner's frame that shows it; null: its first
    bool with_chromium;  // Chromium has no components
  } pages[] = {{"hello", hello_sized_file, nullptr, true},
               {"generated_310k", big_sized_file, nullptr, true},
               {"component_200ms", component_sized_file, component_pixel, false}};
  for (const first_frame_case& p : pages)
    for (bool velko : {true, false}) {
      if (!velko && !p.with_chromium) continue;
      benchmark::RegisterBenchmark((std::string("BM_spawn_to_first_frame/") + p.name + (velko ? "/velko" : "/chromium")).c_str(),
                                   BM_first_frame, velko, p.page, p.pixel)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1);
    }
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
  if (argc == 6 && std::strcmp(argv[1], "--paint-child") == 0)
    return paint_child(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argv[5]);
  register_spawns();
  register_first_frames();
  return run_with_ratios(argc, argv, [](cpu_times& t) {
    t.print_ratio("repaint 1920x1080 / memset of the frame", "BM_repaint_sample_page", "BM_frame_memset");
    t.print_ratio("repaint 1920x1080 / memcpy of the frame", "BM_repaint_sample_page", "BM_frame_memcpy");
    for (const char* page : {"hello", "empty", "generated_310k"})
      for (const char* peer : {"chromium", "wkhtmltoimage"}) {
        std::string label = std::string("spawn to frame file and exit, ") + page + " / " + peer;
        std::string base = std::string("BM_spawn_to_paint/") + page + "/";
        t.print_ratio(label.c_str(), base + "velko/iterations:1/manual_time", base + peer + "/iterations:1/manual_time");
      }
    for (const char* page : {"hello", "generated_310k"}) {
      std::string label = std::string("spawn to first frame, velko / chromium, ") + page;
      std::string base = std::string("BM_spawn_to_first_frame/") + page + "/";
      t.print_ratio(label.c_str(), base + "velko/iterations:1/manual_time", base + "chromium/iterations:1/manual_time");
    }
  });
}
