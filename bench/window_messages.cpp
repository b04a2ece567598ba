// The window manager's hot paths against their physical peers, in one run: cross-thread
// PostMessageW-and-dispatch round trips and SendMessageW round trips against an eventfd
// ping-pong between the same two threads, and presenting a 1920 x 1080 frame into a window's
// backing image against a memcpy of its 8,294,400 bytes.
#include <benchmark/benchmark.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstring>
#include <thread>
#include <vector>

#include "plain_window.h"
#include "ratio_reporter.h"
#include "winapi_testing.h"
#include "windows.h"

namespace {

// Each benchmark iteration of the three messaging cases makes this many round trips. The ratio
// labels in main spell out 100,000 as text, so a change here must be made there too.
constexpr int round_trips = 100000;
constexpr UINT ping = WM_USER, pong = WM_USER + 1, echo_eventfd = WM_USER + 2, sent = WM_USER + 3;

// Runs on whichever thread owns the window, so ping, sent and echo_eventfd are handled on the echo
// thread, while pong reaches the benchmark's own window and falls through to DefWindowProcW.
LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    // The sender passes its own window in wparam, which is where the reply goes.
    case ping: PostMessageW(reinterpret_cast<HWND>(wparam), pong, 0, 0); return 0;
    case sent: return 1;
    case echo_eventfd: {
      // The peer: the same thread answers eventfd pings until it reads the stop value.
      int in = int(wparam), out = int(lparam);
      // This holds up the thread's message loop until it ends. An eventfd read returns the sum of
      // unread writes and resets it, so two unanswered pings would read as 2, the stop value;
      // waiting for each answer before the next ping keeps every read at 1.
      for (;;) {
        uint64_t v;
        if (read(in, &v, sizeof v) != sizeof v || v == 2) return 0;
        uint64_t one = 1;
        if (write(out, &one, sizeof one) != sizeof one) return 0;
      }
    }
    default: return DefWindowProcW(hwnd, message, wparam, lparam);
  }
}

HWND make_window() { return make_plain_window(u"bench-window", proc); }

// The second thread: a window and its message loop.
class echo_thread {
 public:
  echo_thread() {
    // The window is created inside the thread because its messages go to the queue of the thread
    // that created it. window_ is written before ready_, so once the constructor sees ready_ set,
    // window() can be read without a lock.
    thread_ = std::thread([this] {
      window_ = make_window();
      ready_.store(true);
      MSG msg;
      while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
      DestroyWindow(window_);
    });
    while (!ready_.load()) std::this_thread::yield();
  }
  ~echo_thread() {
    // WM_QUIT makes GetMessageW return 0, so the loop ends and the window is destroyed by its own
    // thread before join returns.
    PostThreadMessageW(GetWindowThreadProcessId(window_, nullptr), WM_QUIT, 0, 0);
    thread_.join();
  }
  HWND window() const { return window_; }

 private:
  std::thread thread_;
  HWND window_ = nullptr;
  std::atomic<bool> ready_{false};
};

echo_thread& other() {
  // One echo thread serves all the messaging benchmarks; it starts on the first call, before the
  // timed loop.
  static echo_thread* t = new echo_thread;
  return *t;
}

void ours_post_and_dispatch(benchmark::State& state) {
  HWND mine = make_window();
  HWND theirs = other().window();
  MSG msg;
  for (auto _ : state) {
    for (int i = 0; i < round_trips; ++i) {
      PostMessageW(theirs, ping, reinterpret_cast<WPARAM>(mine), 0);
      while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        DispatchMessageW(&msg);
        // Only pong ends the wait; other messages arriving meanwhile are dispatched and the loop
        // goes on.
        if (msg.message == pong) break;
      }
    }
  }
  DestroyWindow(mine);
}

void ours_send(benchmark::State& state) {
  HWND theirs = other().window();
  for (auto _ : state)
    for (int i = 0; i < round_trips; ++i) benchmark::DoNotOptimize(SendMessageW(theirs, sent, 0, 0));
}

void peer_eventfd_ping_pong(benchmark::State& state) {
  int to = eventfd(0, 0), back = eventfd(0, 0);
  PostMessageW(other().window(), echo_eventfd, WPARAM(to), LPARAM(back));
  uint64_t one = 1, v;
  for (auto _ : state) {
    for (int i = 0; i < round_trips; ++i) {
      if (write(to, &one, sizeof one) != sizeof one || read(back, &v, sizeof v) != sizeof v) state.SkipWithError("eventfd");
    }
  }
  uint64_t stop = 2;
  if (write(to, &stop, sizeof stop) != sizeof stop) state.SkipWithError("eventfd");
  // The echo loop ends on the stop value; wait until the thread answers messages again.
  SendMessageW(other().window(), sent, 0, 0);
  // The descriptors may be closed only now, since the answered send shows that the echo loop has
  // stopped reading them.
  close(to);
  close(back);
}

constexpr int frame_width = 1920, frame_height = 1080;

void ours_present_frame(benchmark::State& state) {
  HWND hwnd = CreateWindowExW(0, u"bench-window", u"", WS_POPUP, 0, 0, frame_width, frame_height, nullptr, nullptr,
                              nullptr, nullptr);
  std::vector<uint32_t> frame(size_t(frame_width) * frame_height, 0xFF336699);
  for (auto _ : state) {
    // Flipping the lowest bit makes successive frames differ, 0xFF336699 then 0xFF336698. Pixel
    // (10, 10), checked afterwards, keeps its value.
    frame[0] ^= 1;
    winapi_testing::present_frame(hwnd, frame, frame_width, frame_height);
  }
  auto image = winapi_testing::backing_image(hwnd);
  if (image.width != frame_width || image.at(10, 10) != 0xFF336699) state.SkipWithError("frame not presented");
  DestroyWindow(hwnd);
}

void peer_memcpy_frame(benchmark::State& state) {
  std::vector<uint32_t> frame(size_t(frame_width) * frame_height, 0xFF336699), target(frame.size());
  for (auto _ : state) {
    frame[0] ^= 1;
    std::memcpy(target.data(), frame.data(), frame.size() * 4);
    benchmark::DoNotOptimize(target.data());
  }
}

// The work is split across two threads, so wall time is measured. This adds "/real_time" to the
// names looked up in main.
BENCHMARK(ours_post_and_dispatch)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ours_send)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(peer_eventfd_ping_pong)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ours_present_frame)->Unit(benchmark::kMillisecond);
BENCHMARK(peer_memcpy_frame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return run_with_ratios(argc, argv, [](cpu_times& t) {
    t.print_ratio("100,000 posts and dispatches vs eventfd", "ours_post_and_dispatch/real_time", "peer_eventfd_ping_pong/real_time");
    t.print_ratio("100,000 SendMessageW vs eventfd", "ours_send/real_time", "peer_eventfd_ping_pong/real_time");
    t.print_ratio("present 1920x1080 vs memcpy", "ours_present_frame", "peer_memcpy_frame");
  });
}
