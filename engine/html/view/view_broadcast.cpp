// Behavior events for every view of the process: the registry's list is copied under its lock
// and each view queues its own copy under the view's lock.
#include "html/view/event_behavior.h"
#include "html/view/view.h"
#include "html/view/view_registry.h"

namespace html {

void post_event_to_all_views(const event_behavior& e, bool unique) {
  for (const tool::handle<view>& v : registered_views()) v->post_event(e, unique);
}

}  // namespace html
