// Requests to scroll an element to a point: put off until the view has laid out what is
// pending, then offered to its behaviors, which may scroll it their own way,
// before the view scrolls it.
#include "html/behaviors/ctl.h"
#include "html/dom/element.h"
#include "html/view/view.h"

namespace html {

void element::request_scroll_to(view* v, gool::point p, int mode, bool flag) {
  // Positions are clamped to the scroll range, which any pending update may still change (a
  // child that grew, a neighbour that narrows the element): until the view has laid out what
  // is pending, and in order with the requests before it, the request waits.
  if (v && (!has_intrinsic_widths() || !has_intrinsic_heights() || v->updates.has_pending())) {
    v->updates.defer_scroll_to(this, p, mode, flag);
    v->schedule_idle_locked();
    return;
  }
  scroll_to_via_behaviors(v, p, mode, flag);
}

bool element::scroll_to_via_behaviors(view* v, gool::point p, int mode, bool flag) {
  element_handle hold(this);
  const gool::pointf to{float(p.x), float(p.y)};
  if (visit_behaviors(behaviors, [&](ctl* b) { return b->on_scroll_request(v, this, to, mode != 0 ? 1u : 0u); }))
    return true;
  if (v) return v->on_scroll(p, this, mode, true, flag);
  scroll_to_point(nullptr, p, flag, flag);
  return true;
}

}  // namespace html
