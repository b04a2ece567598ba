// The monitors of the system as the script window module and the view ask for them.
#pragma once

#include "html/view/screen_info.h"

namespace mswin {

// Monitor n in enumeration order (n < 0: the whole virtual screen, with equal monitor and work
// rectangles); false for an index past the monitors.
bool get_screen_info(int n, html::screen_info& info);
// The descriptive name of monitor n's display, "monitor n" when the system names none.
tool::ustring get_monitor_name(int n);

}  // namespace mswin
