/*
 * Puts a manual clock in place before the page is built and takes it away again when the page
 * goes. In between, time passes only through advance(), which after each millisecond fires due
 * timers first and then steps animations if a new quantum began. The other helpers read the page's
 * counters and error lines around such steps.
 */
#include "script_timer_fixture.h"

#include "winapi_testing.h"

namespace script_test {

// The comma expression switches the clock before the page's constructor runs, so the page starts
// on manual time.
timed_page::timed_page(const std::string& markup) : page((winapi_testing::use_manual_clock(true), markup)) {
  started = page.view->get_tick_count();
}

timed_page::timed_page(uint32_t phase) : timed_page() {
  // The unsigned difference may wrap, which is harmless modulo 8: from 13 (phase 5) to phase 2 it
  // gives 5, and the clock lands on 18.
  winapi_testing::advance_clock((phase - started % 8) % 8);
  started = page.view->get_tick_count();
}

timed_page::~timed_page() {
  page.view->clear_element_timers();
  page.view->stop_all_animations();
  winapi_testing::use_manual_clock(false);
}

void timed_page::serve_due() {
  html::view* v = page.view.ptr();
  v->fire_due_timers();
  // Times 8 to 15 share quantum 1, so only the first call among them steps animations.
  uint32_t quantum = v->get_time() / 8;
  if (quantum == last_quantum) return;
  last_quantum = quantum;
  v->step_animations(v->get_time());
}

void timed_page::advance(uint32_t ms) {
  for (uint32_t i = 0; i < ms; ++i) {
    winapi_testing::advance_clock(1);
    serve_due();
  }
}

std::vector<uint32_t> timed_page::times_counter_moves(const char* counter, uint32_t ms) {
  std::vector<uint32_t> times;
  std::string last = page.eval(counter);
  for (uint32_t i = 0; i < ms; ++i) {
    advance(1);
    std::string now = page.eval(counter);
    if (now != last) times.push_back(page.view->get_tick_count() - started);
    last = now;
  }
  return times;
}

std::string timed_page::reported() {
  std::string out;
  for (const debug_line& l : page.view->sink->lines)
    if (l.severity == qjs::severity_error) out += l.text;
  page.view->sink->lines.clear();
  return out;
}

}  // namespace script_test
