// The focus bits of an element and its default handling of focus records: focus changes
// restyle what tests them; focusin and focusout keep "owns-focus" on the elements along the
// focus path. Also the listener flags that record which kinds of listeners an element has.
#include "html/dom/element.h"
#include "html/view/event.h"
#include "html/view/view.h"

namespace html {

namespace {

constexpr uint64_t focus_lost_bits = state::focus | state::active | state::tab_focus;

// Styles that no selector's focus test reached stay as they are: the initial focus on a page
// without controls goes to its root, and restyling it would style the whole document again.
void restyle_for_focus(element* e, view* v, uint64_t changed) {
  if (!v || !e->get_owner_document()) return;
  if (changed & e->style_state_mask) {
    e->find_focus_scope_ancestor(true)->request_restyle(v);
    element_handle target(e);
    tool::weak_handle<view> weak_view(v);
    v->post_callback([target, weak_view] {
      if (tool::handle<view> alive = weak_view.lock()) target->restyle_now(alive.ptr());
    });
  }
  if (e->has_flag(flag::sibling_tested))
    if (element* next = e->get_next_element_sibling()) next->request_restyle(v);
}

}  // namespace

void element::gain_focus_states(view* v, bool by_keyboard) {
  uint64_t bits = state::focus | (by_keyboard ? uint64_t(state::tab_focus) : 0);
  state |= bits;
  restyle_for_focus(this, v, bits);
}

void element::lose_focus_states(view* v) {
  state &= ~focus_lost_bits;
  restyle_for_focus(this, v, focus_lost_bits);
}

bool element::handle_focus_event(view* v, event& e) {
  enum : int { focus_out = 0, focus_in = 1, focus_got = 2, focus_blur = 3 };
  bool is_focus_element = v && v->focus_element.ptr() == this;
  switch (e.get_type()) {
    case focus_out:
      if (has_state(state::owns_focus)) clear_state(v, state::owns_focus);
      break;
    case focus_in:
      if (!has_state(state::owns_focus)) set_state(v, state::owns_focus);
      break;
    case focus_got:
      if (is_focus_element) gain_focus_states(v, e.get_reason() == 2 || e.get_reason() == 3);
      break;
    case focus_blur:
      if (is_focus_element) lose_focus_states(v);
      break;
    default: break;
  }
  return v && v->on_element_event(this, e);
}

void element::note_listener(int group, int code) {
  if (group != event_group::behavior || code == -1) return;
  switch (code & ~event::sinking) {
    case 0x21: listener_flags |= size_change_listener; break;
    case 0x11: listener_flags |= visual_state_listener; break;
    case 0x15: listener_flags |= content_change_listener; break;
    default: break;
  }
}

}  // namespace html
