// Disabled and read-only changes reach the whole subtree: the inherited readings cached below
// the element are dropped, and every element of the subtree is told in document order.
#include "html/dom/descendant_walker.h"
#include "html/dom/element.h"
#include "html/dom/element_state_consequences.h"
#include "html/view/event_behavior.h"
#include "html/view/view.h"

namespace html {

namespace {

constexpr int disabled_state_change_code = 0x12;
constexpr int readonly_state_change_code = 0x1B;

// The element, then each descendant in document order, drops its style resources and gets the
// record at its default handling.
void tell_subtree_state_change(element* root, view* v, int code, bool on) {
  auto tell = [&](element* x) {
    x->drop_style_resources();
    event_behavior record(x, code);
    record.set_source(x);
    record.set_reason(on ? 1 : 0);
    x->handle_click_default(v, record);
  };
  tell(root);
  descendant_walker walk(root);
  for (element* x = nullptr; walk.next(x);) tell(x);
}

}  // namespace

void note_inherited_state_change(element& e, uint64_t state_before) {
  if (!((state_before ^ e.state) & (state::disabled | state::readonly))) return;
  descendant_walker walk(&e);
  for (element* x = nullptr; walk.next(x);) x->internal_flags &= ~flag::inherited_states_cached;
}

void run_disabled_change(element& e, view* v, bool disabled) {
  if (!v) return;
  v->refresh_element_area(&e, gool::rect());
  element_handle target(&e);
  tool::weak_handle<view> weak_view(v);
  v->post_callback([target, weak_view, disabled] {
    tool::handle<view> alive = weak_view.lock();
    if (alive) tell_subtree_state_change(target.ptr(), alive.ptr(), disabled_state_change_code, disabled);
  });
  v->enable_popup_of(&e, !disabled);
}

void run_readonly_change(element& e, view* v, bool readonly) {
  if (v) tell_subtree_state_change(&e, v, readonly_state_change_code, readonly);
}

}  // namespace html
