// A hover change on a 1,000-item list: the pointer injected onto the next item and timed until
// the window has presented the frame that shows the item's hover colour, against the same
// change in a headless browser (chromium-headless-shell, the move sent as
// Input.dispatchMouseEvent over its remote-debugging pipe and frames drawn by
// HeadlessExperimental.beginFrame until the move is answered). Beside it, one animation frame of 1,000 running
// background-colour transitions, stepped and painted, measured against the 8 ms step quantum.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "cdp_pipe.h"
#include "html/markup/name_registries.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/window.h"
#include "ratio_reporter.h"
#include "winapi_testing.h"

namespace {

constexpr int hover_items = 1000, hover_item_height = 20, hover_width = 400, hover_height = 600;
constexpr int hover_visible = hover_height / hover_item_height;
// The frame time the animations' 8 ms step quantum allows.
constexpr double transition_budget_ms = 8;
// lightblue, as the window's pixels hold it.
constexpr uint32_t hover_colour = 0xFFADD8E6u;

std::string hover_markup() {
  std::string s =
      "<html><head><style>html, body { margin: 0; padding: 0; background-color: white }"
      ".i { height: 19px; border-bottom: 1px solid silver } .i:hover { background-color: lightblue }"
      "</style></head><body>";
  for (int i = 0; i < hover_items; ++i) s += "<div class='i'></div>";
  return s + "</body></html>";
}

// The centre of the item the n-th move goes to: the visible items in turn.
int hover_item_y(int n) { return (n % hover_visible) * hover_item_height + hover_item_height / 2; }

void hover_pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// A shown window at the screen's corner with the page loaded and painted; null when it failed.
tool::handle<d2d::frame_window> hover_window(const std::string& markup) {
  // Without the built-in tags and properties no style applies and nothing can be hovered.
  html::init_name_registries(true);
  mswin::application::instance();
  html::window_params params = mswin::frame_window_params({0, 0, hover_width, hover_height}, true);
  params.style = WS_POPUP;
  tool::handle<d2d::frame_window> w(new d2d::frame_window(params));
  w->create_window();
  HWND hwnd = w->get_hwnd();
  SetWindowPos(hwnd, nullptr, 0, 0, hover_width, hover_height, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(hwnd, SW_SHOW);
  std::string url = "data:text/html," + markup;
  if (!w->load_url(tool::chars(url.data(), url.size()))) return nullptr;
  hover_pump();
  UpdateWindow(hwnd);
  return w;
}

void hover_close(tool::handle<d2d::frame_window>& w) {
  w->unload_document(true);
  DestroyWindow(w->get_hwnd());
  hover_pump();
}

void ours_hover_move(benchmark::State& state) {
  tool::handle<d2d::frame_window> w = hover_window(hover_markup());
  if (!w) {
    state.SkipWithError("the list did not load");
    return;
  }
  HWND hwnd = w->get_hwnd();
  auto pump = hover_pump;
  int n = 0;
  for (auto _ : state) {
    POINT p{hover_width / 2, hover_item_y(++n)};
    ClientToScreen(hwnd, &p);
    winapi_testing::mouse_move(p);
    pump();
    UpdateWindow(hwnd);
  }
  // The last frame shows the hover on the item under the pointer and on no other.
  winapi_testing::window_pixels shown = winapi_testing::backing_image(hwnd);
  int other = hover_item_y(n + 1);
  if (shown.at(hover_width / 2, hover_item_y(n)) != hover_colour || shown.at(hover_width / 2, other) != 0xFFFFFFFFu)
    state.SkipWithError("the hovered item was not painted");
  hover_close(w);
}

// 1,000 boxes whose background colours transition for a long time once the pointer enters the
// body. Each iteration is one 60 Hz frame as the window runs it: the clock moves on 16 ms, so
// every transition is due, and the window's frame timer steps them all and its paint presents.
void ours_transition_frame(benchmark::State& state) {
  constexpr DWORD transition_seconds = 1000;
  winapi_testing::use_manual_clock(true);
  std::string s =
      "<html><head><style>html, body { margin: 0; padding: 0 } .t { display: inline-block; width: 10px; "
      "height: 10px; background-color: black; transition: background-color " + std::to_string(transition_seconds) +
      "s linear }"
      "body:hover .t { background-color: blue }</style></head><body>";
  for (int i = 0; i < hover_items; ++i) s += "<div class='t'></div>";
  tool::handle<d2d::frame_window> w = hover_window(s + "</body></html>");
  if (!w) {
    winapi_testing::use_manual_clock(false);
    state.SkipWithError("the boxes did not load");
    return;
  }
  HWND hwnd = w->get_hwnd();
  POINT p{5, 5};
  ClientToScreen(hwnd, &p);
  winapi_testing::mouse_move(p);
  hover_pump();
  if (w->animated_elements.length() < size_t(hover_items)) state.SkipWithError("the transitions did not start");
  for (auto _ : state) {
    winapi_testing::advance_clock(16);
    hover_pump();
  }
  // Half way through, every box is stepped and painted half blue.
  winapi_testing::advance_clock(transition_seconds * 1000 / 2);
  hover_pump();
  winapi_testing::window_pixels shown = winapi_testing::backing_image(hwnd);
  uint32_t first = shown.at(5, 5);
  auto same = std::count(shown.pixels.begin(), shown.pixels.end(), first);
  if ((first & 0xFFFF00) != 0 || (first & 0xFF) < 0x78 || (first & 0xFF) > 0x88 || same < hover_items * 10 * 10)
    state.SkipWithError("the transitions were not stepped and painted");
  state.counters["budget_ms"] = transition_budget_ms;
  hover_close(w);
  winapi_testing::use_manual_clock(false);
}

std::string json_text(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// Frames drawn for one move before the browser counts as stuck.
constexpr int peer_hover_max_frames = 100;

void peer_chromium_hover_move(benchmark::State& state) {
  cdp_pipe browser;
  if (!browser.start({"chromium-headless-shell", "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                      "--remote-debugging-pipe", "--enable-begin-frame-control", "--run-all-compositor-stages-before-draw",
                      "about:blank"})) {
    state.SkipWithError("chromium-headless-shell did not start");
    return;
  }
  std::string target = cdp_pipe::field(
      browser.call("Target.createTarget", "{\"url\":\"about:blank\",\"width\":" + std::to_string(hover_width) +
                                              ",\"height\":" + std::to_string(hover_height) +
                                              ",\"enableBeginFrameControl\":true}"),
      "targetId");
  std::string session =
      cdp_pipe::field(browser.call("Target.attachToTarget", "{\"targetId\":\"" + target + "\",\"flatten\":true}"), "sessionId");
  if (target.empty() || session.empty()) {
    state.SkipWithError("no page to drive");
    return;
  }
  browser.call("Emulation.setDeviceMetricsOverride",
               "{\"width\":" + std::to_string(hover_width) + ",\"height\":" + std::to_string(hover_height) +
                   ",\"deviceScaleFactor\":1,\"mobile\":false}",
               session);
  // The markup is escaped for the script's string, and the whole script for JSON.
  std::string write = "document.open(); document.write(\"" + json_text(hover_markup()) +
                      "\"); document.close(); document.querySelectorAll('.i').length";
  std::string written = browser.call("Runtime.evaluate", "{\"expression\":\"" + json_text(write) + "\"}", session);
  if (written.find("\"value\":" + std::to_string(hover_items)) == std::string::npos) {
    state.SkipWithError("the list was not written into the page");
    return;
  }
  const std::string frame = "{\"interval\":16.666}";
  if (browser.call("HeadlessExperimental.beginFrame", frame, session).find("\"result\"") == std::string::npos) {
    state.SkipWithError("the browser draws no frames on request");
    return;
  }
  int n = 0;
  for (auto _ : state) {
    std::string move = "{\"type\":\"mouseMoved\",\"x\":" + std::to_string(hover_width / 2) +
                       ",\"y\":" + std::to_string(hover_item_y(++n)) + "}";
    // The move is answered once a frame has taken it in: frames are drawn until it is, a
    // bounded number of times.
    int moved = browser.send("Input.dispatchMouseEvent", move, session);
    bool answered = false;
    for (int frames = 0; moved && !answered && frames < peer_hover_max_frames; ++frames) {
      if (browser.call("HeadlessExperimental.beginFrame", frame, session).empty()) break;
      answered = !browser.wait(moved, 2).empty();
    }
    if (!answered) {
      state.SkipWithError("the browser did not take the move in");
      return;
    }
  }
  std::string shown = browser.call(
      "Runtime.evaluate",
      "{\"expression\":\"getComputedStyle(document.elementFromPoint(200," + std::to_string(hover_item_y(n)) +
          ")).backgroundColor\",\"returnByValue\":true}",
      session);
  if (shown.find("173, 216, 230") == std::string::npos) state.SkipWithError("the hover did not reach the item");
  if (!browser.close()) state.SkipWithError("a browser process was left running");
}

}  // namespace

BENCHMARK(ours_hover_move)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(peer_chromium_hover_move)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ours_transition_frame)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  return run_with_ratios(argc, argv, [](cpu_times& t) {
    t.print_ratio("hover move to presented frame vs chromium", "ours_hover_move/real_time",
                  "peer_chromium_hover_move/real_time");
    t.print_budget("transition frame vs the 8 ms step quantum", "ours_transition_frame/real_time", transition_budget_ms);
  });
}
