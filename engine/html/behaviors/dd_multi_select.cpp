// The multi-select dropdown: the caption shows the first checked option and a counter beside
// it shows how many more are checked, as "+N"; its value is the list's.
#include <cstdio>

#include "html/behaviors/dd_select_ctl.h"
#include "html/dom/selector_query.h"
#include "html/markup/tags.h"
#include "html/view/view.h"

namespace html::behavior {

void dd_multi_select_ctl::detach(view* v, element* e) {
  counter_ = nullptr;
  dd_select_ctl::detach(v, e);
}

void dd_multi_select_ctl::build_extras(view* v, element* e) {
  counter_ = new element(intern_tag_name(tool::chars("var"), true));
  e->insert_child_at(2, node_handle(counter_.ptr()), v);
}

bool dd_multi_select_ctl::is_part_target(view* v, element* e, element* target) {
  return dd_select_ctl::is_part_target(v, e, target) || (target && counter_ && target->is_inside(counter_.ptr(), true));
}

bool dd_multi_select_ctl::update_caption(view* v, element* e) {
  bool changed = dd_select_ctl::update_caption(v, e);
  element* popup = popup_.ptr();
  if (!counter_ || !popup || !v) return changed;
  int checked = 0;
  select_each(v, popup, tool::wchars(u"option,[role='option']"), [&](element* o) {
    checked += o->has_state(state::checked) ? 1 : 0;
    return false;
  });
  if (checked < 2) {
    counter_->set_text_content(tool::wchars(u" "), v);
  } else {
    char text[16];
    int n = std::snprintf(text, sizeof text, "+%d", checked - 1);
    counter_->set_html(v, tool::bytes(reinterpret_cast<const uint8_t*>(text), size_t(n)));
  }
  return changed;
}

// The list's "set-current" would check the option alone and uncheck the others: opening only
// moves the list's cursor, so that the options checked stay checked.
void dd_multi_select_ctl::point_list_at_current(view* v, element* popup) {
  for (ctl* b = popup->behaviors.ptr(); b; b = b->next.ptr())
    if (auto* list = dynamic_cast<select_ctl*>(b)) {
      list->select_ctl::set_current_option(v, popup, current_option_.ptr(), 0, 0);
      return;
    }
}

bool dd_multi_select_ctl::get_value(view* v, element* e, tool::value& out) {
  if (element* popup = popup_.ptr()) return v->get_element_value(popup, out);
  return dd_select_ctl::get_value(v, e, out);
}

bool dd_multi_select_ctl::get_intrinsic_width(view* v, element* e, int& out) {
  if (!counter_) return dd_select_ctl::get_intrinsic_width(v, e, out);
  int w = 0;
  if (!parts_width(v, w)) return false;
  element::extents inner = counter_->inner_extents();
  out = w + inner.left + inner.right + counter_->used_width(v, 0);
  return true;
}

}  // namespace html::behavior
