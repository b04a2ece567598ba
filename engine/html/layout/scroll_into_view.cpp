// Bringing an element into view within a scrollable container: the target is laid out first, so
// that its margin box is where it will be shown.
#include "html/dom/element.h"
#include "html/view/view.h"

namespace html {

bool element::scroll_element_into_view(view* v, element* target, bool align_to_start, int mode, bool no_propagate) {
  if (!v || !target) return false;
  element_handle hold(target);
  ensure_element_layout(target, v);
  gool::rect box = target->margin_box(v, 4);
  return v->scroll_to_view(this, box, align_to_start, mode, no_propagate);
}

}  // namespace html
