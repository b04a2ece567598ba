// The label: hover follows the pointer onto its target; a press marks the target active, and a
// release over the pressed label clicks the target (or, when no control takes the click,
// focuses it).
#include "html/behaviors/buttons.h"
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "html/view/event_mouse.h"
#include "html/view/view.h"

namespace html::behavior {

element* label::find_target(element* e) {
  tool::ustring id;
  if (e->attributes.try_get(attribute::id_for, id) && !id.is_empty()) {
    document* d = e->get_owner_document();
    return d ? d->find_by_id(id.to_slice()) : nullptr;
  }
  for (const node_handle& n : e->children) {
    if (!n->is_element()) continue;
    auto* c = static_cast<element*>(n.ptr());
    int kind = c->get_control_kind();
    if (kind > 1 && kind != control_type::label) return c;
  }
  return nullptr;
}

bool label::on_mouse(view* v, element* e, event& ev) {
  if (ev.is_sinking()) return false;
  element_handle target(find_target(e));
  bool main = ev.get_buttons() == 1;
  switch (ev.get_type()) {
    case event_mouse::mouse_enter:
      if (target) target->set_state(v, state::hover);
      return false;
    case event_mouse::mouse_leave:
      if (target) target->clear_state(v, state::hover);
      return false;
    case event_mouse::mouse_down:
      if (!main || !target) return false;
      e->state |= state::pressed;
      target->set_state(v, state::active);
      return true;
    case event_mouse::mouse_up: {
      if (!main || !e->has_state(state::pressed)) return false;
      e->state &= ~uint64_t(state::pressed);
      if (!target || target->is_disabled()) return false;
      target->clear_state(v, state::active);
      // A click no control takes focuses the target.
      method_params click;
      click.call_kind = method_params::click;
      if (!target->call_behavior_method(v, click)) v->set_focus_guarded(target.ptr(), 0, false);
      return true;
    }
    default: return false;
  }
}

}  // namespace html::behavior
