// The engine's windows against their physical peers, in one run: a Direct2D frame window's
// paint of a 1920 x 1080 client area presented on the null display against a memcpy of its
// 8,294,400 bytes, and the latency from posting a functor to a view on another thread to its
// run by the view's idle pass against an eventfd ping-pong between the same two threads.
#include <benchmark/benchmark.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/window.h"
#include "ratio_reporter.h"

namespace {

constexpr int frame_width = 1920, frame_height = 1080;
constexpr int wake_round_trips = 1000;

tool::handle<d2d::frame_window> bench_frame(int width, int height) {
  mswin::application::instance();
  html::window_params params = mswin::frame_window_params({0, 0, width, height}, true);
  params.style = WS_POPUP;
  tool::handle<d2d::frame_window> w(new d2d::frame_window(params));
  w->create_window();
  SetWindowPos(w->get_hwnd(), nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(w->get_hwnd(), SW_SHOW);
  return w;
}

void ours_paint_frame(benchmark::State& state) {
  auto w = bench_frame(frame_width, frame_height);
  for (auto _ : state) benchmark::DoNotOptimize(w->render_to_window({}));
  if (w->get_client_size().width != frame_width) state.SkipWithError("frame not full size");
  DestroyWindow(w->get_hwnd());
}

void peer_memcpy_frame(benchmark::State& state) {
  std::vector<uint32_t> frame(size_t(frame_width) * frame_height, 0xFFFFFFFF), target(frame.size());
  for (auto _ : state) {
    frame[0] ^= 1;
    std::memcpy(target.data(), frame.data(), frame.size() * 4);
    benchmark::DoNotOptimize(target.data());
  }
}

// The other thread: answers each eventfd ping by posting a functor to the view (or, for the
// peer, by writing the pong itself).
class bench_poster {
public:
  bench_poster(d2d::frame_window* w, bool through_view) {
    thread_ = std::thread([this, w, through_view] {
      uint64_t v;
      while (read(ping_, &v, sizeof v) == sizeof v && v != 2) {
        if (through_view) {
          w->call([this] { arrived_.store(true); }, false);
        } else {
          uint64_t one = 1;
          if (write(pong_, &one, sizeof one) != sizeof one) return;
        }
      }
    });
  }
  ~bench_poster() {
    uint64_t stop = 2;
    if (write(ping_, &stop, sizeof stop) == sizeof stop) thread_.join();
    else thread_.detach();
    close(ping_);
    close(pong_);
  }
  bool ping() {
    uint64_t one = 1;
    return write(ping_, &one, sizeof one) == sizeof one;
  }
  bool wait_pong() {
    uint64_t v;
    return read(pong_, &v, sizeof v) == sizeof v;
  }
  // Runs the loop's steps until the functor ran.
  void wait_arrival() {
    MSG msg;
    while (!arrived_.exchange(false)) {
      if (GetMessageW(&msg, nullptr, 0, 0) <= 0) return;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }

private:
  int ping_ = eventfd(0, 0), pong_ = eventfd(0, 0);
  std::atomic<bool> arrived_{false};
  std::thread thread_;
};

void ours_posted_functor(benchmark::State& state) {
  auto w = bench_frame(64, 64);
  {
    bench_poster other(w.ptr(), true);
    for (auto _ : state) {
      for (int i = 0; i < wake_round_trips; ++i) {
        if (!other.ping()) state.SkipWithError("eventfd");
        other.wait_arrival();
      }
    }
  }
  DestroyWindow(w->get_hwnd());
}

void peer_eventfd_ping_pong(benchmark::State& state) {
  bench_poster other(nullptr, false);
  for (auto _ : state)
    for (int i = 0; i < wake_round_trips; ++i)
      if (!other.ping() || !other.wait_pong()) state.SkipWithError("eventfd");
}

BENCHMARK(ours_paint_frame)->Unit(benchmark::kMillisecond);
BENCHMARK(peer_memcpy_frame)->Unit(benchmark::kMillisecond);
BENCHMARK(ours_posted_functor)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(peer_eventfd_ping_pong)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return run_with_ratios(argc, argv, [](cpu_times& t) {
    t.print_ratio("paint and present 1920x1080 vs memcpy", "ours_paint_frame", "peer_memcpy_frame");
    t.print_ratio("1,000 posted functors run by do_idle vs eventfd", "ours_posted_functor/real_time",
                  "peer_eventfd_ping_pong/real_time");
  });
}
