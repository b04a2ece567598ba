// The view entries called from other threads: each runs its work on the window's thread and
// answers what the same call answers there; callbacks run there, in posting order; a window
// thread busy past the limit makes the entry answer 5 while the abandoned work writes nothing
// of the caller's; a window destroyed while a caller waits ends the wait at once.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "api/entry_frame.h"
#include "api_fixture.h"

namespace {

using api_test::ApiFixture;
using api_test::received;

// Drives the API entries from std::thread callers while the test's own thread plays the window's
// thread. A caller's work goes into the window's queue and runs when the test pumps it, so the
// tests steer the timing by watching the queue length, then pumping, moving the clock or
// destroying the window. SetUp shows a page in which two paragraphs match ".x" and records the
// thread that callbacks must run on.
class EntriesThreads : public ApiFixture {
protected:
  void SetUp() override {
    ApiFixture::SetUp();
    hwnd = show("<html><body><div id=d title=t style='width:50px'><p id=p class=x>text</p><p class=x>more</p></div>"
                "</body></html>");
    ASSERT_TRUE(hwnd);
    ui_thread = std::this_thread::get_id();
  }
  // Reads the queue length under the window's lock, because callers on other threads add to the
  // queue meanwhile. Tests spin on it to learn that a caller has posted its work and not merely
  // started.
  size_t queued_work() {
    tool::auto_lock guard(window->lock);
    return window->posted_functors.length();
  }
  HWND hwnd = nullptr;
  std::thread::id ui_thread;
};

std::string rect_text(const trovex_rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom);
}

// Runs each table entry twice, first directly on the window's thread and then from another thread,
// and compares the two result strings. The entries that change the page write the same values both
// times, so the second run asks for nothing new.
TEST_F(EntriesThreads, EveryViewEntryAnswersAsOnTheWindowsThread) {
  trovex_handle d = by_id("d"), p = by_id("p");
  struct view_call {
    const char* name;
    std::function<std::string()> call;
  };
  auto handle_call = [](int32_t answer, trovex_handle h) { return std::to_string(answer) + ":" + std::to_string(h); };
  // Uses only the first piece of text received and narrows it character by character, which suits
  // ASCII values such as a width. When nothing arrived, the text after the colon is empty.
  auto text_call = [](int32_t answer, const received& r) {
    return std::to_string(answer) + ":" + (r.wide.empty() ? "" : std::string(r.wide[0].begin(), r.wide[0].end()));
  };
  const view_call calls[] = {
      {"root", [&] { trovex_handle h = 0; return handle_call(api->window_root_element(hwnd, &h), h); }},
      {"focus", [&] { trovex_handle h = 0; return handle_call(api->window_focus_element(hwnd, &h), h); }},
      {"at point", [&] { trovex_handle h = 0; return handle_call(api->element_at_point(hwnd, {5, 5}, &h), h); }},
      {"by unique id", [&] {
         uint32_t id = 0;
         // The id is fetched from p first, so the lookup below makes a round trip from handle to
         // id and back.
         api->element_unique_id(p, &id);
         trovex_handle h = 0;
         return handle_call(api->window_element_by_unique_id(hwnd, id, &h), h);
       }},
      {"closest", [&] { trovex_handle h = 0; return handle_call(api->element_closest_a(p, "div", 0, &h), h); }},
      {"query", [&] {
         int count = 0;
         auto counter = [](trovex_handle, void* param) {
           ++*static_cast<int*>(param);
           // Answering 0 lets the query go on to the next match, so both paragraphs are counted.
           return int32_t(0);
         };
         return std::to_string(api->element_query_all_a(d, ".x", counter, &count)) + ":" + std::to_string(count);
       }},
      {"computed property", [&] { received r; return text_call(api->element_computed_property(d, "width", received::take_wide, &r), r); }},
      {"runtime style", [&] { return std::to_string(api->element_put_runtime_style(d, "height", u"40px")); }},
      {"put attribute", [&] { return std::to_string(api->element_put_attribute(d, "lang", u"en")); }},
      {"state bits", [&] { return std::to_string(api->element_change_state_bits(d, 0x20, 0, 0)); }},
      {"box", [&] { trovex_rect r{}; return std::to_string(api->element_box_rect(p, &r, 0x21)) + ":" + rect_text(r); }},
      {"scroll state", [&] {
         trovex_point at{};
         trovex_rect view{};
         trovex_size size{};
         return std::to_string(api->element_scroll_state(d, &at, &view, &size)) + ":" + rect_text(view);
       }},
      {"min and max", [&] { int32_t a = 0, b = 0; return std::to_string(api->element_min_max_widths(p, &a, &b)) + ":" + std::to_string(a) + "," + std::to_string(b); }},
      {"height for width", [&] { int32_t h = 0; return std::to_string(api->element_height_for_width(p, 50, &h)) + ":" + std::to_string(h); }},
      {"visible", [&] { int32_t f = 0; return std::to_string(api->element_visible_to_root(p, &f)) + ":" + std::to_string(f); }},
      {"enabled", [&] { int32_t f = 0; return std::to_string(api->element_enabled(p, &f)) + ":" + std::to_string(f); }},
      {"host window", [&] { trovex_window w = nullptr; return std::to_string(api->element_host_window(p, &w, 0)) + ":" + std::to_string(w == hwnd); }},
      {"bring into view", [&] { return std::to_string(api->element_bring_into_view(p, 0)); }},
      {"scroll to", [&] { return std::to_string(api->element_scroll_to(d, {0, 0}, 0)); }},
      {"restyle", [&] { return std::to_string(api->element_restyle_relayout(p, 0)); }},
      {"invalidate", [&] { trovex_rect r{0, 0, 5, 5}; return std::to_string(api->element_invalidate_rect(p, &r)); }},
      {"capture", [&] { return std::to_string(api->element_capture_mouse(p)) + std::to_string(api->element_uncapture_mouse(p)); }},
      {"highlight", [&] {
         trovex_handle h = 0;
         // The highlight is set in a statement of its own, so that it is in place before it is
         // read back.
         int32_t set = api->window_set_debug_highlight(hwnd, p);
         return std::to_string(set) + handle_call(api->window_debug_highlight(hwnd, &h), h);
       }},
      {"replace text", [&] { return std::to_string(api->element_replace_text(p, u"text", 4)); }},
      {"put html", [&] { return std::to_string(api->element_put_html(p, reinterpret_cast<const uint8_t*>("text"), 4, 0)); }},
      {"node text", [&] {
         trovex_handle t = 0;
         api->node_first_child(p, &t);
         return std::to_string(api->node_replace_text(t, u"text", 4));
       }},
      {"sort", [&] {
         // The comparison calls every pair equal, so the sort is given no reason to prefer one
         // child over another.
         auto keep = [](trovex_handle, trovex_handle, void*) { return int32_t(0); };
         return std::to_string(api->element_sort_children(d, 0, 2, keep, nullptr));
       }},
  };
  for (const view_call& c : calls) {
    std::string here = c.call();
    window->update(false);
    std::string there;
    from_other_thread([&] { there = c.call(); });
    EXPECT_EQ(there, here) << c.name;
    // An answer starting with 5 means the caller gave up waiting. Without this check, two runs
    // that both failed that way would compare equal and pass.
    EXPECT_NE(here.substr(0, 1), "5") << c.name;
  }
}

// Starts four callers one after another and holds back the pumping until all four have queued
// their work. The recorded indexes must then come out as 0, 1, 2, 3, and no callback may have run
// off the window's thread.
TEST_F(EntriesThreads, CallbacksRunOnTheWindowsThreadInPostingOrder) {
  trovex_handle d = by_id("d");
  struct record {
    std::mutex lock;
    std::vector<int> order;
    std::atomic<int> off_thread{0};
    std::thread::id ui;
  } log;
  log.ui = ui_thread;
  struct caller_tag {
    record* log;
    int index;
  };
  auto note = [](trovex_handle, void* param) {
    auto* tag = static_cast<caller_tag*>(param);
    if (std::this_thread::get_id() != tag->log->ui) ++tag->log->off_thread;
    std::lock_guard<std::mutex> guard(tag->log->lock);
    tag->log->order.push_back(tag->index);
    // A non-zero answer ends the query at the first match. Each caller thus records its index once
    // although two paragraphs match, which is why four entries mean that all callers were served.
    return int32_t(1);
  };
  std::vector<std::thread> callers;
  // Sized before any thread starts, because the callers hold pointers to the elements and growing
  // the vector would move them.
  std::vector<caller_tag> tags(4);
  for (int i = 0; i < 4; ++i) {
    tags[size_t(i)] = {&log, i};
    // Read before the thread starts. Taken afterwards, the length might already include the new
    // work, and the loop below would wait for an increase that never comes. Nothing is pumped in
    // this loop, so the queue does not shrink meanwhile.
    size_t queued = queued_work();
    // The index is captured by value because the loop variable moves on while the thread still
    // needs it.
    callers.emplace_back([&, i] { api->element_query_all_a(d, ".x", note, &tags[size_t(i)]); });
    // The next caller posts only once this one's work is queued.
    while (queued_work() == queued) std::this_thread::yield();
  }
  while (true) {
    pump();
    // The guard ends with each pass, before the next pump. The callback takes the same mutex on
    // this very thread, so holding it across pump() would lock it twice.
    std::lock_guard<std::mutex> guard(log.lock);
    if (log.order.size() == 4) break;
  }
  // Joining comes after the pumping, since the callers wait for work that only this thread carries
  // out.
  for (std::thread& t : callers) t.join();
  EXPECT_EQ(log.order, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(log.off_thread.load(), 0);
}

// Queues two callers, then lets the first one's callback hold the window's thread until both have
// given up. The second caller's work is therefore still waiting when its caller leaves, and the
// first one's query is abandoned halfway through its matches.
TEST_F(EntriesThreads, ABusyWindowMakesTheCallerGiveUpAndItsWorkWritesNothingOfIt) {
  trovex_handle d = by_id("d");
  std::atomic<bool> blocker_returned{false}, waiter_returned{false};
  // The starting values differ from the expected ones, so a 5 or a 0 at the end must have been
  // stored by the callers.
  std::atomic<int32_t> blocker_answer{-7}, waiter_answer{-7};
  std::atomic<uint64_t> waiter_out{99};
  std::atomic<int> callbacks{0};
  // The first caller's callback keeps the window's thread busy past the limit, until both
  // callers have given up and their frames are gone.
  struct blocking {
    std::atomic<bool>* blocker_returned;
    std::atomic<bool>* waiter_returned;
    std::atomic<int>* callbacks;
  } busy{&blocker_returned, &waiter_returned, &callbacks};
  auto hold = [](trovex_handle, void* param) {
    // The param lives in the caller's frame: read before the caller can leave.
    blocking b = *static_cast<blocking*>(param);
    // Only the first callback blocks. A second one would raise the count to 2 and fail the last
    // check.
    if (++*b.callbacks == 1) {
      // The clock is moved by hand, so the limit passes without a real delay. This must come
      // before the loop, which ends only when both callers have timed out.
      winapi_testing::advance_clock(20001);
      while (!b.blocker_returned->load() || !b.waiter_returned->load()) std::this_thread::yield();
    }
    // Asks for the next match. The second paragraph also matches ".x", so a final count of 1 shows
    // that the query stopped because its caller had left, not because it ran out of matches.
    return int32_t(0);
  };
  std::thread blocker([&] {
    blocking on_stack = busy;  // the callback's param lives in this frame, gone when it runs on
    blocker_answer = api->element_query_all_a(d, ".x", hold, &on_stack);
    blocker_returned = true;
  });
  while (queued_work() == 0) std::this_thread::yield();
  // Started only once the first work is queued, so that the blocking query runs first. In the
  // other order this call would be answered before anything blocks.
  std::thread waiter([&] {
    trovex_handle out = 1234;
    waiter_answer = api->window_root_element(hwnd, &out);
    waiter_out = out;
    waiter_returned = true;
  });
  while (queued_work() < 2) std::this_thread::yield();
  pump();  // runs the first work, which blocks until both have given up
  blocker.join();
  waiter.join();
  // Gives abandoned work that is still queued its chance to run now that both threads have ended,
  // so that a late write or callback would show in the checks below.
  pump();
  EXPECT_EQ(blocker_answer.load(), 5);
  EXPECT_EQ(waiter_answer.load(), 5);
  EXPECT_EQ(waiter_out.load(), 0u) << "cleared before the work was posted, never written after";
  EXPECT_EQ(callbacks.load(), 1) << "no callback after the caller gave up";
}

// Destroys the window once the caller's work is queued but before anything is pumped. The
// interrupted wait answers 5, just as a timeout does, while a fresh call on the destroyed window
// answers 1.
TEST_F(EntriesThreads, AWindowDestroyedWhileACallerWaitsEndsTheWait) {
  std::atomic<int32_t> answer{-7};
  std::thread caller([&] {
    trovex_handle out = 0;
    answer = api->window_root_element(hwnd, &out);
  });
  while (queued_work() == 0) std::this_thread::yield();
  DestroyWindow(hwnd);
  caller.join();  // the clock never moved
  EXPECT_EQ(answer.load(), 5);
  trovex_handle out = 0;
  EXPECT_EQ(api->window_root_element(hwnd, &out), 1) << "the window is gone";
}

}  // namespace
