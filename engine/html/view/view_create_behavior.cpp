// The view's own behaviors by name: a plain name is the host's to answer, through the view's
// window delegate; "name:library" comes from that behavior library.
#include "api/behavior_libraries.h"
#include "html/view/view.h"

namespace html {

tool::handle<ctl> view::create_behavior(element* e, tool::chars name) {
  if (name.contains(':')) return engine_api::create_library_behavior(e, name);
  return host_delegate ? host_delegate->create_behavior(this, e, name) : nullptr;
}

}  // namespace html
