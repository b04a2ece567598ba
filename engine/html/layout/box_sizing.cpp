// The box sizing entries of the layout kinds; nothing is sized until the kinds exist.
#include "html/layout/box_sizing.h"

namespace html {

void size_box_width(view*, element*, int, int) {}
void size_box_height(view*, element*, int, int) {}

}  // namespace html
