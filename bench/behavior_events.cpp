// 10,000 behavior events posted to an element from another thread through the function table
// (element_queue_behavior_event) and delivered to the element's host handler on the window's
// thread, against the window manager's own cross-thread hand-off: 10,000 PostMessageW calls from
// the same other thread to a window of the same thread, dispatched there. Both sides end when
// the window's thread has handled the 10,000th item; the posting thread is started for each
// round alike and timed from the moment it is let go.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "api/trovex_api.h"
#include "html/markup/istream.h"
#include "html/markup/name_registries.h"
#include "plain_window.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/window.h"
#include "ratio_reporter.h"

namespace {

constexpr int events = 10000;
constexpr uint32_t bench_event = 0x321;
constexpr UINT counted = WM_USER + 7;

std::atomic<int> delivered{0};

int32_t count_events(void*, trovex_handle, uint32_t group, void* params) {
  if (group == TROVEX_GROUP_BEHAVIOR_EVENT && static_cast<trovex_behavior_event_params*>(params)->code == bench_event)
    delivered.fetch_add(1, std::memory_order_relaxed);
  return 0;
}

LRESULT CALLBACK count_messages(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == counted) {
    delivered.fetch_add(1, std::memory_order_relaxed);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

class event_window {
public:
  event_window() {
    mswin::application::instance();
    html::window_params params = mswin::frame_window_params({0, 0, 64, 64}, true);
    params.style = WS_POPUP;
    window_ = new d2d::frame_window(params);
    window_->create_window();
    const char page[] = "<html><body><div id=t>target</div></body></html>";
    html::istream in(tool::bytes(reinterpret_cast<const uint8_t*>(page), sizeof page - 1), "file:///bench/events.htm", false);
    window_->load_document_from_stream(in);
    const trovex_api* api = trovex::get_api();
    trovex_handle root = 0;
    api->window_root_element(window_->get_hwnd(), &root);
    api->element_query_all_a(root, "#t", first, &target_);
    api->element_add_host_handler(target_, count_events, nullptr);
  }
  ~event_window() { DestroyWindow(window_->get_hwnd()); }
  trovex_handle target() const { return target_; }

private:
  static int32_t first(trovex_handle h, void* param) {
    *static_cast<trovex_handle*>(param) = h;
    return 1;
  }
  tool::handle<d2d::frame_window> window_;
  trovex_handle target_ = 0;
};

event_window& engine_window() {
  static event_window w;
  return w;
}

// Runs post(i) 10,000 times on a new thread and dispatches this thread's messages until the
// 10,000th item was handled; the elapsed seconds, or a negative figure when it never ended.
template <class Post>
double hand_off(Post post) {
  delivered.store(0);
  std::atomic<bool> go{false};
  std::thread poster([&] {
    while (!go.load()) std::this_thread::yield();
    for (int i = 0; i < events; ++i) post(i);
  });
  // A thread timer wakes the wait now and then, so that a hand-off that stalls ends the round
  // at the limit instead of waiting for ever.
  UINT_PTR waker = SetTimer(nullptr, 0, 100, nullptr);
  auto started = std::chrono::steady_clock::now();
  go.store(true);
  MSG msg;
  while (delivered.load(std::memory_order_relaxed) < events) {
    if (!GetMessageW(&msg, nullptr, 0, 0)) break;
    DispatchMessageW(&msg);
    if (std::chrono::steady_clock::now() - started > std::chrono::seconds(20)) break;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  KillTimer(nullptr, waker);
  poster.join();
  return delivered.load() == events ? seconds : -1;
}

void ours_queue_behavior_event(benchmark::State& state) {
  const trovex_api* api = trovex::get_api();
  trovex_handle target = engine_window().target();
  for (auto _ : state) {
    double t = hand_off([&](int i) { api->element_queue_behavior_event(target, bench_event, target, uintptr_t(i)); });
    if (t < 0) {
      state.SkipWithError("not every event was delivered");
      return;
    }
    state.SetIterationTime(t);
  }
  state.counters["events"] = events;
}

void peer_post_message(benchmark::State& state) {
  static HWND receiver = make_plain_window(u"bench-behavior-events", count_messages);
  for (auto _ : state) {
    double t = hand_off([&](int i) { PostMessageW(receiver, counted, WPARAM(i), 0); });
    if (t < 0) {
      state.SkipWithError("not every message was dispatched");
      return;
    }
    state.SetIterationTime(t);
  }
  state.counters["events"] = events;
}

}  // namespace

BENCHMARK(ours_queue_behavior_event)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(peer_post_message)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  html::init_name_registries(true);
  return run_with_ratios(argc, argv, [](cpu_times& t) {
    t.print_ratio("10,000 posted behavior events vs PostMessageW", "ours_queue_behavior_event/manual_time",
                  "peer_post_message/manual_time");
  });
}
