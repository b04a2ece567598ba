// The steps that showing, placing and closing popups share inside the view: the placement of
// a popup against its anchor and the work area, and the mouse-leave a closing popup sends.
#pragma once

#include <cstdint>

#include "gool/geom.h"
#include "html/view/popup.h"

namespace html {

class element;
class view;

// The state of one show_popup call that its placement reads and fills in: the code may fall
// back to another, the side follows the attachment chosen last.
struct popup_place_state {
  bool was_shown = false;
  popup_placement* record = nullptr;
  int32_t code = 0;
  int32_t side = 0;
};

// Lays the popup out for its room, puts it against its anchor or its point inside the work
// area and writes the placement onto it; out is the window rectangle in screen pixels.
void place_popup(view* v, element* p, element* anchor, popup_place_state& s, gool::rect& out);

// The old hover element and its ancestors below stop get "mouseleave", sinking then bubbling.
void send_mouse_leave(view* v, element* old, element* stop);

}  // namespace html
