// A behavior event queued for later delivery. It holds a script value (the one word of the
// script runtime) that is freed before the behavior part goes; its clones are plain behavior
// events.
#pragma once

#include "html/view/event_behavior.h"
#include "html/dom/node.h"

namespace html {

class posted_event : public event_behavior {
public:
  // A posted copy of e.
  explicit posted_event(const event_behavior& e) : event_behavior(e) {}
  posted_event(const posted_event&) = delete;

  tool::handle<event> clone() const override;
  bool is_posted() const override { return true; }

  // Released through the script runtime's release function.
  script_link held_value;
  // Posted while a user gesture was in progress (a button's click): its delivery is part of it.
  bool during_gesture = false;
};

}  // namespace html
