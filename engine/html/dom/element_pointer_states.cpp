// The element's state bits driven by the mouse: hover between enter and leave (with active for a
// touch), active and pressed from a main-button press to its release, drag-over while a drag
// passes over the element it is aimed at, and the focus that a press nobody handled gives the
// element it was aimed at.
#include "html/dom/element.h"
#include "html/view/event.h"
#include "html/view/event_mouse.h"
#include "html/view/view.h"

namespace html {

namespace {

using enum event_mouse::mouse_code;
constexpr int pointer_touch_flag = 0x40;

}  // namespace

bool element::apply_pointer_states(view* v, event& e) {
  // The sinking pass leaves the states to the bubbling one; handled variants count.
  if (e.is_sinking()) return false;
  int code = e.code & ~(event::handled | event::code_bit_17);
  bool main_button = e.get_buttons() == 1;
  switch (code) {
    case mouse_enter:
      set_state(v, state::hover | ((e.flags & pointer_touch_flag) ? uint64_t(state::active) : uint64_t(0)));
      break;
    case mouse_leave:
      if (has_state(state::hover | state::active | state::pressed))
        clear_state(v, state::hover | state::active | state::pressed);
      break;
    case mouse_up:
      if (main_button && has_state(state::active | state::pressed)) clear_state(v, state::active | state::pressed);
      break;
    case mouse_down:
    case mouse_double:
      if (main_button) set_state(v, state::active | state::pressed);
      if (code == mouse_down && !e.is_handled() && e.target.ptr() == this && v->focus_element.ptr() != this)
        v->set_focus_guarded(this, 1, false);
      break;
    case mouse_drag_in:
    case mouse_drag_out:
      if (e.target.ptr() != this) break;
      if (code == mouse_drag_in)
        set_state(v, state::drag_over);
      else if (has_state(state::drag_over))
        clear_state(v, state::drag_over);
      break;
    default: break;
  }
  return false;
}

}  // namespace html
