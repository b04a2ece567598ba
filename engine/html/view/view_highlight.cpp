// The debugging highlight: one highlighter per view, attached to at most one element at a
// time; both the element it leaves and the element it goes to are repainted.
#include "html/behaviors/highlighted_ctl.h"
#include "html/dom/element.h"
#include "html/view/view.h"

namespace html {

bool view::highlight_element(element* e) {
  if (!debug_highlight) debug_highlight = new behavior::highlighted_ctl();
  auto* highlighter = static_cast<behavior::highlighted_ctl*>(debug_highlight.ptr());
  if (element_handle old = highlighter->get_target()) {
    refresh_element_area(old.ptr(), {});
    old->detach_behavior(this, highlighter);
  }
  if (!e || e->get_document_view() != this) return false;
  e->attach_behavior(this, highlighter);
  refresh_element_area(e, {});
  return true;
}

element* view::get_highlighted_element() const {
  return debug_highlight ? static_cast<behavior::highlighted_ctl*>(debug_highlight.ptr())->get_target() : nullptr;
}

}  // namespace html
