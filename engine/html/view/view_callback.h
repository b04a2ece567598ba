// The host's handler of a window's requests (its window delegate): it may supply a request's
// data at once, keep the request to supply it later, or refuse it; it sees each completed
// request before the request's own callbacks do, and it takes the words hosts post to their
// windows. The embedding interface connects it to the host's callback; the base supplies
// nothing and consumes nothing.
#pragma once

#include <cstdint>

#include "tool/resource.h"
#include "tool/text/string.h"

namespace html {

class ctl;
class element;
class request;
class view;

class view_callback : public tool::resource {
public:
  // True when the host supplied the data (copied into the request). A host that will supply
  // it later sets the request's host_delay to 1 and answers false; one that refuses it
  // aborts the request.
  virtual bool load_request(view*, request*) { return false; }
  // True when the host consumed the completion.
  virtual bool request_complete(view*, request*) { return false; }
  // Two words a host posted to its own window from any thread, delivered on the window's
  // thread.
  virtual void posted_notification(view*, uintptr_t /*word1*/, uintptr_t /*word2*/) {}
  // The window could not paint: it has no surface, its first layered frame read back empty, or
  // its render target failed every attempt. What follows is the host's business.
  virtual void paint_failed(view*) {}
  // The last word of a view, sent while it is being destroyed.
  virtual void view_destroyed(view*) {}
  // A behavior of the host's own for the element, by a name that names no library; null when
  // the host has none.
  virtual tool::handle<ctl> create_behavior(view*, element*, tool::chars /*name*/);
  // The view wants the touch keyboard shown (text not empty) or hidden; true when the host took
  // that over, so that the view leaves the keyboard alone.
  virtual bool on_screen_keyboard(view*, tool::wchars /*text*/) { return false; }
  // Notifications reserved for hosts: four numbers, and a number with a text (or none).
  virtual void rect_notification(view*, const int32_t (&/*values*/)[4]) {}
  virtual void value_notification(view*, int32_t /*value*/, const char16_t* /*text*/) {}

  tool::chars get_type_name() const override { return tool::chars("html.view_callback"); }
};

}  // namespace html
