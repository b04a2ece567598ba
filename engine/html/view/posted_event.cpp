// Posted behavior events: clones leave the queue's script value behind.
#include "html/view/posted_event.h"

namespace html {

tool::handle<event> posted_event::clone() const { return event_behavior::clone(); }

}  // namespace html
