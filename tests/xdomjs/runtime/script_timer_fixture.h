// A scripted page on the manual clock, with the view's due timers fired and its animations
// stepped as the window would: the clock moves a millisecond at a time, animations are stepped
// once in each 8 ms quantum.
#pragma once

#include <string>
#include <vector>

#include "xdomjs/script_view_fixture.h"

namespace script_test {

class timed_page {
public:
  explicit timed_page(const std::string& markup = "<html><body></body></html>");
  // A page whose clock starts at the given millisecond of the 8 ms quantum: where a request
  // falls in the quantum decides which step serves it.
  explicit timed_page(uint32_t phase);
  ~timed_page();

  // Fires the due timers of the view; in a new quantum, steps its due animations.
  void serve_due();
  // Moves the clock a millisecond at a time, serving what comes due after each.
  void advance(uint32_t ms);
  // The milliseconds since the start at which the script's counter changed, while the clock
  // moves on by ms.
  std::vector<uint32_t> times_counter_moves(const char* counter, uint32_t ms);
  // The error lines the view's debug output received, joined; cleared.
  std::string reported();

  scripted_page page;
  uint32_t started = 0;
  uint32_t last_quantum = ~0u;
};

}  // namespace script_test
