// The native half of the script object that stands for an event. It follows the event weakly
// while the event lives; when the event dies first, the proxy keeps a clone of it, so script code
// holding the object still reads a whole event. The script bindings derive their object from it.
#pragma once

#include "html/view/event.h"
#include "tool/resource.h"
#include "tool/weak.h"

namespace html {

class event_proxy {
public:
  event_proxy() = default;
  event_proxy(const event_proxy&) = delete;
  event_proxy& operator=(const event_proxy&) = delete;
  // Unlinks the live event, when this proxy is still the one linked to it.
  virtual ~event_proxy();

  // Links this proxy to e (null unlinks); a proxy linked to e before lets go of it.
  void attach(event* e);
  // The live event, else the clone kept when it died; null when there is neither.
  event* get_event() const;

  // Told by a dying event of the kind its destructor belongs to.
  void on_event_destroyed(event& dying);

private:
  void unlink();

  tool::weak_handle<event> event_;
  tool::handle<event> held_;
};

}  // namespace html
