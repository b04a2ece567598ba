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
#include "ratio_reporter.h"
#include "shown_window.h"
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

tool::handle<d2d::frame_window> hover_window(const std::string& markup) {
  return shown_window("data:text/html," + markup, hover_width, hover_height);
}

void ours_hover_move(benchmark::State& state) {
  tool::handle<d2d::frame_window> w = hover_window(hover_markup());
  if (!w) {
    state.SkipWithError("the list did not load");
    return;
  }
  HWND hwnd = w->get_hwnd();
  int n = 0;
  for (auto _ : state) {
    POINT p{hover_width / 2, hover_item_y(++n)};
    ClientToScreen(hwnd, &p);
    winapi_testing::mouse_move(p);
    pump_messages();
    UpdateWindow(hwnd);
  }
  // The last frame shows the hover on the item under the pointer and on no other.
  winapi_testing::window_pixels shown = winapi_testing::backing_image(hwnd);
  int other = hover_item_y(n + 1);
  if (shown.at(hover_width / 2, hover_item_y(n)) != hover_colour || shown.at(hover_width / 2, other) != 0xFFFFFFFFu)
    state.SkipWithError("the hovered item was not painted");
  close_window(w);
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
  pump_messages();
  if (w->animated_elements.length() < size_t(hover_items)) state.SkipWithError("the transitions did not start");
  for (auto _ : state) {
    winapi_testing::advance_clock(16);
    pump_messages();
  }
  // Half way through, every box is stepped and painted half blue.
  winapi_testing::advance_clock(transition_seconds * 1000 / 2);
  pump_messages();
  winapi_testing::window_pixels shown = winapi_testing::backing_image(hwnd);
  uint32_t first = shown.at(5, 5);
  auto same = std::count(shown.pixels.begin(), shown.pixels.end(), first);
  if ((first & 0xFFFF00) != 0 || (first & 0xFF) < 0x78 || (first & 0xFF) > 0x88 || same < hover_items * 10 * 10)
    state.SkipWithError("the transitions were not stepped and painted");
  state.counters["budget_ms"] = transition_budget_ms;
  close_window(w);
  winapi_testing::use_manual_clock(false);
}

// Frames drawn for one move before the browser counts as stuck.
constexpr int peer_hover_max_frames = 100;

void peer_chromium_hover_move(benchmark::State& state) {
  cdp_pipe browser;
  std::string session = browser.start_frame_controlled_page(hover_width, hover_height);
  if (session.empty()) {
    state.SkipWithError("chromium-headless-shell did not start a page to drive");
    return;
  }
  // The markup is escaped for the script's string, and the whole script for JSON.
  std::string write = "document.open(); document.write(\"" + cdp_pipe::json_text(hover_markup()) +
                      "\"); document.close(); document.querySelectorAll('.i').length";
  std::string written = browser.call("Runtime.evaluate", "{\"expression\":\"" + cdp_pipe::json_text(write) + "\"}", session);
  if (written.find("\"value\":" + std::to_string(hover_items)) == std::string::npos) {
    state.SkipWithError("the list was not written into the page");
    return;
  }
  if (!browser.draw_frame(session)) {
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
    if (!browser.answered_within_frames(moved, session, peer_hover_max_frames)) {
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
