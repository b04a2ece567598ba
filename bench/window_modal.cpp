// Modal dialogs of a small page, 100 one after another, each timed two ways: from the call to
// the dialog's first frame on the screen, and from its close to the value the call returns.
// Ours: a frame window's script calls Window.this.modal({url, parameters}) on the sdl display;
// the dialog closes with Window.this.close(Window.this.parameters.round) and the call must
// return that round's number. The peer (peers/webkit_modal_peer.c, built where WebKitGTK's
// development package is installed): a modal GTK dialog over a window of its own holding a new
// WebKitGTK web view of the same page file, run with gtk_dialog_run, answered through
// gtk_dialog_response with the round's number and destroyed. Both show their windows in one X
// server (Xvfb, started here unless DISPLAY names one). A dialog's first frame is the moment the
// server shows the page's background colour at the middle of the window the dialog is centred
// on, which a thread of each process watches (peers/screen_watch.h, shared by both sides); the
// close starts on the main loop that the watching thread's news reaches.
// The user waits for each dialog, not for a process to start: each side is a process that lives
// for the whole run and times each of its rounds itself, on the monotonic clock, the same way.
// An iteration is 100 rounds, its figures their sums. Before the next round the dialog must have
// left the screen, which is not timed.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "html/dom/document.h"
#include "html/markup/name_registries.h"
#include "html/view/view_registry.h"
#include "page_file.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/window.h"
#include "platform/windows/frame.h"
#include "plain_window.h"
#include "line_peer.h"
#include "ratio_reporter.h"
#include "winapi_testing.h"
#include "xdomjs/runtime/context.h"

// Last: Xlib's macros (None, Bool, Status ...) must not reach the engine's headers.
#include "peers/screen_watch.h"
#include "x_server.h"

namespace {

constexpr int rounds = 100;
// The windows the dialogs are centred on, side by side on the screen.
constexpr int window_y = 40, window_width = 480, window_height = 360;
constexpr int our_window_x = 40, peer_window_x = 1000;
constexpr int dialog_width = 320, dialog_height = 200;
constexpr unsigned page_rgb = 0x1870B0;
constexpr UINT shown_message = WM_USER + 1;

// The page both sides show: its middle is its background.
const char* const dialog_page =
    "<html><head><title>Settings</title><style>html, body { margin: 0; height: 100%; background: rgb(24,112,176);"
    " color: white; font: 14px sans-serif; }</style></head><body>"
    "<h1 style=\"margin: 0; padding: 10px 12px; font-size: 18px\">Settings</h1>"
    "<p style=\"margin: 0 12px\">Pick what the window shows.</p>"
    "<div style=\"position: absolute; right: 12px; bottom: 12px\"><button>OK</button> <button>Cancel</button></div>"
    "</body></html>";

const page_file& dialog_file() {
  static const page_file f("modal-dialog.html", dialog_page);
  return f;
}

x_server screen;

// Seconds summed over a side's rounds, as it timed them.
struct modal_times {
  double open = 0, close = 0;
  bool ok = false;
};

// ---- Ours: a frame window whose page calls "modal" with the dialog page's URL.

const page_file& caller_file() {
  static const page_file f("modal-caller.html",
                           "<html style=\"background: rgb(200,200,210)\"><body><script>function round(n) {"
                           " return Window.this.modal({url: 'file://" +
                               dialog_file().path + "', parameters: {round: n}, width: " + std::to_string(dialog_width) +
                               ", height: " + std::to_string(dialog_height) + "}); }</script></body></html>");
  return f;
}

void pump(void* = nullptr) {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

struct ours_side;
// The side whose dialog the helper window closes.
ours_side* closing_side = nullptr;
LRESULT CALLBACK helper_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

struct ours_side {
  tool::handle<d2d::frame_window> window;
  HWND helper = nullptr;
  int middle_x = 0, middle_y = 0;
  double closing = 0;  // when the round's close started

  ours_side() {
    winapi_testing::select_display("sdl");
    mswin::application::instance();
    html::init_name_registries(true);
    closing_side = this;
    helper = make_plain_window(u"bench-modal-shown", helper_proc);
    gool::rect client{our_window_x, window_y, our_window_x + window_width, window_y + window_height};
    window = new d2d::frame_window(mswin::frame_window_params(client, true));
    if (!window->create_window()) return;
    window->set_window_rect(client, true);
    ShowWindow(window->get_hwnd(), SW_SHOW);
    window->load_url(tool::chars(("file://" + caller_file().path).c_str()));
    // The page arrives through the message loop.
    for (int i = 0; i < 200 && !qjs::context_of(window->get_document()); ++i) {
      pump();
      usleep(10000);
    }
    RECT place{};
    GetWindowRect(window->get_hwnd(), &place);
    middle_x = (place.left + place.right) / 2;
    middle_y = (place.top + place.bottom) / 2;
  }
  bool ready() const { return qjs::context_of(window->get_document()) != nullptr; }

  // The newest engine window is the dialog the round shows.
  void close_dialog() {
    tool::array<tool::handle<html::view>> views = html::registered_views();
    closing = watch_seconds();
    for (size_t i = views.length(); i-- > 0;) {
      html::view* v = views[i].ptr();
      if (v == window.ptr() || !v->get_hwnd() || !IsWindow(v->get_hwnd())) continue;
      if (qjs::context* c = qjs::context_of(v->get_document()))
        c->eval_in_context(tool::chars("Window.this.close(Window.this.parameters.round)"), "bench.js", false, 1);
      return;
    }
  }

  bool run_round(int number, modal_times& t) {
    screen_watch watch{screen.display, middle_x, middle_y, page_rgb, 1, nullptr, this, 0, {}};
    watch.reached = [](void* self) { PostMessageW(static_cast<ours_side*>(self)->helper, shown_message, 0, 0); };
    if (!screen_watch_start(&watch)) return false;
    double called = watch_seconds();
    tool::value argument = tool::value::make_int(number), answer;
    window->call_named_function("round", 1, &argument, &answer);
    double back = watch_seconds();
    double shown = screen_watch_join(&watch);
    t.open += shown - called;
    t.close += back - closing;
    bool gone = screen_wait(screen.display, middle_x, middle_y, page_rgb, 0, pump, nullptr);
    return shown > 0 && !answer.is_error_string() && answer.get_int() == number && gone;
  }

  modal_times run(int n) {
    modal_times t;
    t.ok = true;
    for (int i = 1; t.ok && i <= n; ++i) t.ok = run_round(i, t);
    return t;
  }
};

ours_side& ours() {
  static ours_side* side = new ours_side;
  return *side;
}

// On the thread that runs the dialog's loop, once the page is on the screen.
LRESULT CALLBACK helper_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != shown_message) return DefWindowProcW(hwnd, message, wparam, lparam);
  closing_side->close_dialog();
  return 0;
}

// ---- The peer: its own process, asked for a number of rounds a line.

bool peer_built() {
  struct stat s {};
  return stat(VELKO_WEBKIT_MODAL_PEER, &s) == 0 && (s.st_mode & S_IXUSR);
}

line_peer& peer() {
  static line_peer* side = [] {
    std::string numbers[] = {std::to_string(peer_window_x), std::to_string(window_y), std::to_string(window_width),
                             std::to_string(window_height), std::to_string(dialog_width), std::to_string(dialog_height)};
    char colour[8];
    std::snprintf(colour, sizeof colour, "%06X", page_rgb);
    const char* argv[] = {VELKO_WEBKIT_MODAL_PEER, dialog_file().path.c_str(), numbers[0].c_str(), numbers[1].c_str(),
                          numbers[2].c_str(), numbers[3].c_str(), numbers[4].c_str(), numbers[5].c_str(), colour, nullptr};
    return new line_peer(argv);
  }();
  return *side;
}

// The peer's line: microseconds summed over the rounds, or -1 with its reason.
modal_times peer_rounds(int n) {
  modal_times t;
  double open_us = 0, close_us = 0;
  t.ok = std::sscanf(peer().ask(n).c_str(), "%lf %lf", &open_us, &close_us) == 2 && open_us > 0;
  t.open = open_us / 1e6;
  t.close = close_us / 1e6;
  return t;
}

// ---- Both: the rounds' times summed, from the call to the first frame as the time, and from
// the close to the returned value as a counter.

void report(benchmark::State& state, modal_times (*run)(int)) {
  modal_times t;
  for (auto _ : state) {
    t = run(rounds);
    if (!t.ok) return state.SkipWithError("a dialog did not show its page, or returned another value");
    state.SetIterationTime(t.open);
  }
  state.counters["close_ms"] = t.close * 1e3;
}

void ours_modal_dialog(benchmark::State& state) {
  if (!ours().ready()) return state.SkipWithError("the calling page did not load");
  report(state, [](int n) { return ours().run(n); });
}

void peer_webkitgtk_modal_dialog(benchmark::State& state) {
  if (!peer_built()) return state.SkipWithError("the WebKitGTK peer is not built (scripts/bench.sh installs libwebkit2gtk-4.1-dev)");
  report(state, peer_rounds);
}

BENCHMARK(ours_modal_dialog)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(peer_webkitgtk_modal_dialog)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Before any other Xlib call: each side's watching thread reads the screen on a connection of
  // its own beside the display's.
  XInitThreads();
  if (!open_x_server(screen, "window_modal")) {
    std::puts("window_modal: no X server (Xvfb) to draw on");
    return 1;
  }
  const std::string ours_name = "ours_modal_dialog/iterations:1/manual_time";
  const std::string peer_name = "peer_webkitgtk_modal_dialog/iterations:1/manual_time";
  int code = run_with_ratios(argc, argv, [&](cpu_times& t) {
    t.print_ratio("100 modal, call to first frame vs WebKitGTK", ours_name, peer_name);
    t.print_counter_ratio("100 modal, close to value vs WebKitGTK", ours_name, peer_name, "close_ms");
    std::printf("\n100 dialogs, call to first frame and close_ms (median of the rounds, lowest-highest)\n");
    t.print_median("ours", ours_name, "ms", "close_ms");
    t.print_median("WebKitGTK", peer_name, "ms", "close_ms");
  });
  close_x_server(screen);
  return code;
}
