// The base window delegate supplies no behaviors.
#include "html/view/view_callback.h"

#include "html/behaviors/ctl.h"

namespace html {

tool::handle<ctl> view_callback::create_behavior(view*, element*, tool::chars) { return nullptr; }

}  // namespace html
