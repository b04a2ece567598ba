// Messages through nested modal loops against SDL's event pump, in one run: 100,000 posted
// messages, each posted by the handler of the one before, dispatched by the innermost of two
// nested dialogs' `run_modal` loops (a frame window owning a dialog owning a dialog), against
// the same chain of user events through `SDL_PushEvent` and `SDL_WaitEvent`. Both sides add up
// the numbers their messages carried, which must agree. The dialogs are shown and their loops
// entered outside the timed part; hiding a dialog ends its loop, so they serve every round.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/window.h"
#include "platform/windows/frame.h"
#include "plain_window.h"
#include "ratio_reporter.h"

namespace {

constexpr int messages = 100000;
constexpr uint64_t expected_sum = uint64_t(messages) * (messages - 1) / 2;
constexpr const char* dialog_page = "data:text/html,<html><body>dialog</body></html>";

constexpr UINT chain_message = WM_USER + 1, start_message = WM_USER + 2, enter_message = WM_USER + 3;

// The chain's state, shared by the helper window's procedure and the benchmark.
struct chain_state {
  uint64_t sum = 0;
  int received = 0;
  std::chrono::steady_clock::time_point start, end;
} chain;

void enter_nested_loops();

// Posted into the inner loop: the start, then each message posts the next; the last one ends
// the inner loop by hiding its dialog.
LRESULT CALLBACK chain_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

HWND chain_window() {
  static HWND hwnd = make_plain_window(u"bench-modal-chain", chain_proc);
  return hwnd;
}

tool::handle<d2d::dialog_window> bench_dialog(html::view* parent) {
  html::window_params params = mswin::frame_window_params({100, 100, 300, 250}, false);
  params.kind = 6;
  params.url = dialog_page;
  params.parent = parent;
  tool::handle<d2d::dialog_window> d(new d2d::dialog_window(params));
  d->create_window();
  return d;
}

// The frame and its two dialogs, made once.
struct nested_dialogs {
  tool::handle<d2d::frame_window> main;
  tool::handle<d2d::dialog_window> outer, inner;
  nested_dialogs() {
    mswin::application::instance();
    main = new d2d::frame_window(mswin::frame_window_params({50, 40, 250, 140}, true));
    main->create_window();
    main->load_url(dialog_page);
    ShowWindow(main->get_hwnd(), SW_SHOW);
    outer = bench_dialog(main.ptr());
    inner = bench_dialog(outer.ptr());
  }
};

nested_dialogs& dialogs() {
  static nested_dialogs* d = new nested_dialogs;
  return *d;
}

LRESULT CALLBACK chain_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case enter_message: enter_nested_loops(); return 0;
    case start_message:
      chain = {};
      chain.start = std::chrono::steady_clock::now();
      PostMessageW(hwnd, chain_message, 0, 0);
      return 0;
    case chain_message:
      chain.sum += wparam;
      if (++chain.received < messages) {
        PostMessageW(hwnd, chain_message, wparam + 1, 0);
      } else {
        chain.end = std::chrono::steady_clock::now();
        ShowWindow(dialogs().inner->get_hwnd(), SW_HIDE);
      }
      return 0;
    default: return DefWindowProcW(hwnd, message, wparam, lparam);
  }
}

// Inside the outer dialog's loop: the inner dialog's loop runs the chain; then the outer ends.
void enter_nested_loops() {
  nested_dialogs& d = dialogs();
  PostMessageW(chain_window(), start_message, 0, 0);
  d.inner->run_modal();
  ShowWindow(d.outer->get_hwnd(), SW_HIDE);
}

void ours_run_modal_nested(benchmark::State& state) {
  nested_dialogs& d = dialogs();
  for (auto _ : state) {
    PostMessageW(chain_window(), enter_message, 0, 0);
    d.outer->run_modal();
    state.SetIterationTime(std::chrono::duration<double>(chain.end - chain.start).count());
  }
  if (chain.received != messages || chain.sum != expected_sum) state.SkipWithError("the chain did not arrive whole");
}

void peer_sdl_event_pump(benchmark::State& state) {
  static bool ready = SDL_Init(SDL_INIT_EVENTS) == 0;
  static Uint32 type = SDL_RegisterEvents(1);
  if (!ready || type == Uint32(-1)) return state.SkipWithError("SDL events");
  uint64_t sum = 0;
  int received = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    sum = 0;
    received = 0;
    SDL_Event e{};
    e.type = type;
    e.user.code = 0;
    SDL_PushEvent(&e);
    while (received < messages && SDL_WaitEvent(&e)) {
      if (e.type != type) continue;
      sum += uint64_t(e.user.code);
      if (++received < messages) {
        SDL_Event next{};
        next.type = type;
        next.user.code = e.user.code + 1;
        SDL_PushEvent(&next);
      }
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  if (received != messages || sum != expected_sum) state.SkipWithError("the chain did not arrive whole");
}

BENCHMARK(ours_run_modal_nested)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(peer_sdl_event_pump)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return run_with_ratios(argc, argv, [](cpu_times& t) {
    t.print_ratio("100,000 posts through 2 nested run_modal vs SDL", "ours_run_modal_nested/manual_time",
                  "peer_sdl_event_pump/manual_time");
  });
}
