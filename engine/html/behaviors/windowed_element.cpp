// The windowed element's window: made once the element has a box, closed when it leaves.
#include "html/behaviors/windowed_element.h"

#include "gool/graphics.h"
#include "html/dom/element.h"
#include "html/view/view.h"

namespace html::behavior {

// True while the element's own window is being drawn. The draw overrides then let the drawing go
// on, and on other surfaces they claim it.
bool windowed_element::is_own(const gool::graphics* gx, const element* e) { return gx && gx->drawn_root == e; }

bool windowed_element::attach(view* v, element* e) {
  box = e->border_box(v, 4);
  if (!box.is_empty()) create_window(v, e);
  return true;
}

// An element that was empty at attach gets its window here, at the first size that is not empty.
void windowed_element::on_size(view* v, element* e) {
  if (window) return;
  box = e->border_box(v, 4);
  if (!box.is_empty()) create_window(v, e);
}

void windowed_element::detach(view* v, element* e) {
  if (window) v->close_popup(e, false);
  window = nullptr;
}

void windowed_element::create_window(view* v, element* e) {
  popup_placement r;
  r.kind = 3;
  r.frame = 3;
  r.x = r.y = r.mode = popup_placement::unset;
  // The placement function keeps a copy of the box, not the control. It shifts the box by the
  // client area's screen origin: 20, 30 in a client area at 100, 200 becomes 120, 230.
  gool::rect at = box;
  popup_place_function place = [at](view* pv, element*, element*, gool::rect& out) {
    gool::rect client = pv->get_client_rect_screen();
    out = at;
    out.offset(client.left, client.top);
  };
  window = v->create_popup_window(e, nullptr, place, r);
}

}  // namespace html::behavior
