// The view's keyboard input: key records to the focus element through the event dispatch, and
// for unhandled key downs the view's conventions: Escape and Enter press the cancel and default
// buttons, Tab moves the focus, access keys activate or focus their element.
#include "html/behaviors/ctl.h"
#include "html/dom/element.h"
#include "html/dom/selector_query.h"
#include "html/view/dispatch.h"
#include "html/view/event_behavior.h"
#include "html/view/event_key.h"
#include "html/view/input_batch_scope.h"
#include "html/view/key_names.h"
#include "html/view/user_gesture.h"
#include "html/view/view.h"

namespace html {

namespace {

enum : uint32_t { keys_escape = 256, keys_enter = 257, keys_tab = 258, keys_numpad_enter = 335 };
constexpr uint32_t keys_ctrl = 0x1, keys_shift = 0x2, keys_alt = 0x4;
constexpr int keys_access_key_code = 0x92;

// The nearest element at or above e that can take the focus.
element* keys_focusable_at_or_above(view* v, element* e) {
  while (e && !e->is_focusable(v)) e = e->get_layout_parent();
  return e;
}

bool keys_click(view* v, element* e) {
  method_params call;
  call.call_kind = method_params::click;
  return e->call_behavior_method(v, call);
}

}  // namespace

bool view::on_key(int kind, uint32_t key_code, uint32_t key_state, int platform_key_code) {
  tool::handle<view> hold(this);
  record_key_state(key_state);
  if ((key_state & keys_alt) && kind == 0) alt_char_handled = 0;
  element_handle root(get_root_element());
  if (!root) return false;
  if (!is_enabled() || (kind == 2 && key_code < 32)) return false;
  input_batch_scope batch(this, true);
  user_gesture_scope gesture(this, kind != 1);
  bool handled = false;
  element_handle key_target(focus_element.ptr() ? focus_element.ptr() : root.ptr());
  if (key_target->get_document_view() != this) {
    focus_element.reset();
  } else {
    element* chosen = input_target_above_disabled(this, keys_focusable_at_or_above(this, key_target.ptr()));
    element_handle target(chosen ? chosen : key_target.ptr());
    event_key e(target.ptr(), kind);
    e.key_code = int32_t(key_code);
    e.key_extra = platform_key_code;
    e.flags = int(key_state);
    handled = dispatch_context(this).dispatch_key_event(target.ptr(), e);
  }
  if (!handled) handled = on_access_key(kind, key_code, key_state);
  if (key_state & keys_alt) {
    if (kind == 0) alt_char_handled = handled ? 1 : 0;
    if (kind == 2) handled = handled || alt_char_handled != 0;
  }
  return handled;
}

bool view::on_access_key(int kind, uint32_t key_code, uint32_t key_state) {
  element_handle root(get_root_element());
  if (kind != 0 || !root) return false;
  if (key_code == keys_escape || key_code == keys_enter || key_code == keys_numpad_enter) {
    const char16_t* selector = key_code == keys_escape ? u"[role='cancel-button']" : u"[role='default-button']";
    if (element_handle button = select_first(this, root.ptr(), selector, true, false)) return keys_click(this, button.ptr());
  } else if (key_code == keys_tab) {
    if (key_state & (keys_ctrl | keys_alt)) return false;
    return navigate_focus((key_state & keys_shift) ? 1 : 0);
  }
  tool::ustring text = access_key_text(int32_t(key_code), key_state);
  if (text.is_empty()) return false;
  tool::ustring selector(u"[accesskey~='");
  selector += text.to_slice();
  selector += tool::wchars(u"']:not(:disabled)");
  element_handle found(select_first(this, root.ptr(), selector.to_slice(), false, true));
  if (!found) return false;
  if (found->parent()) {
    event_behavior notice(found.ptr(), keys_access_key_code);
    notice.set_source(found.ptr());
    notice.reason = 0;
    if (send_event(notice)) return true;
  }
  if (!found->is_visible_up_to(this)) return false;
  if (!keys_click(this, found.ptr())) {
    set_focus_guarded(found.ptr(), 4, false);
    if (focus_element.ptr() != found.ptr()) request_scroll_into_view(found.ptr(), false, 0);
  }
  return true;
}

}  // namespace html
