// The native half of the script object that stands for an event. It follows the event weakly
// while the event lives; when the event dies first, the proxy keeps a clone of it, so script code
// holding the object still reads a whole event. A proxy may also take its copy at once (the script
// bindings do so for mouse events): reads then go to the live event while it lives, and writes go
// to both.
#pragma once

#include "html/view/event.h"
#include "tool/resource.h"
#include "tool/weak.h"

namespace html {

class event_proxy : public tool::resource {
public:
  event_proxy() = default;
  event_proxy(const event_proxy&) = delete;
  event_proxy& operator=(const event_proxy&) = delete;
  // Unlinks the live event, when this proxy is still the one linked to it.
  ~event_proxy() override;

  tool::chars get_type_name() const override { return tool::chars("html.event_proxy"); }

  // Links this proxy to e (null unlinks); a proxy linked to e before lets go of it.
  void attach(event* e);
  // The live event, else the clone kept when it died; null when there is neither.
  event* get_event() const;
  // Takes a clone of the live event now and leaves the event's link, keeping the weak one.
  void take_copy();
  // Holds an event no one else holds (one made by script) as its copy.
  void hold(tool::handle<event> e);
  // Applies a change to the live event and to the copy, when there is one of each.
  template <class Change>
  void write(Change&& change) {
    if (event* e = event_.ptr()) change(*e);
    if (held_ && held_.ptr() != event_.ptr()) change(*held_);
  }

  // Told by a dying event of the kind its destructor belongs to.
  void on_event_destroyed(event& dying);

private:
  void unlink();

  tool::weak_handle<event> event_;
  tool::handle<event> held_;
};

}  // namespace html
