// The receiving side of events: one operation per event group. The view, its window-level
// behaviors and every element behavior are event handlers; the bases answer false (not handled).
#pragma once

namespace html {

class element;
class event;
class view;

class event_handler {
public:
  virtual bool on_gesture(view*, element*, event&) { return false; }
  virtual bool on_exchange(view*, element*, event&) { return false; }
  virtual bool on_event(view*, element*, event&) { return false; }
  virtual bool on_scroll(view*, element*, event&) { return false; }
  virtual bool on_command(view*, element*, event&) { return false; }
  virtual bool on_focus(view*, element*, event&) { return false; }
  virtual bool on_key(view*, element*, event&) { return false; }
  virtual bool on_mouse(view*, element*, event&) { return false; }

protected:
  ~event_handler() = default;
};

// Offers an event to a handler through the operation of the event's group; scroll and the
// plain group included, so that one call serves every router.
bool offer_event(event_handler& h, view* v, element* target, event& e);

}  // namespace html
