// The controls that show or pick a value in a range: output, progress, slider and scroll bar.
#pragma once

namespace html::behavior {

// The maker of the rows "slider", "progress", "scroll-bar" and "output".
void register_range_behaviors(const char* name);

}  // namespace html::behavior
