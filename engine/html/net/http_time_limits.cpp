// The time limits of the engine's HTTP client: one watch timer per connection, armed for the
// nearest limit of its request. Reads and writes only note the time, and the watch, when it
// fires, arms itself again for whatever is then due, so progress costs no timer churn.
#include <algorithm>

#include "html/net/http_connection.h"
#include "tool/time/ticks.h"

namespace http {

void http_connection::note_activity() { last_activity_ = tool::ticks_ms(); }

uint64_t http_connection::next_deadline() const {
  uint64_t wait = get_state() == connected ? limits_.idle_ms : limits_.connect_ms;
  uint64_t due = wait ? last_activity_ + wait : UINT64_MAX;
  if (limits_.total_ms) due = std::min(due, request_started_ + limits_.total_ms);
  return due;
}

void http_connection::watch_time() {
  stop_timer(watch_timer_);
  if (!request_) return;
  uint64_t due = next_deadline(), now = tool::ticks_ms();
  if (due == UINT64_MAX) return;
  if (now >= due) {
    tool::handle<http_connection> hold(this);
    end_request(timed_out, true);
    shutdown();
    return;
  }
  tool::weak_handle<http_connection> self(this);
  watch_timer_ = new tool::async::timer(
      get_dispatcher(),
      [self] {
        if (http_connection* c = self.ptr()) c->watch_time();
      },
      due - now);
}

}  // namespace http
