// What drives the selectable area: the mouse (press, drag, double and triple clicks, release),
// the arrow and Home/End keys as navigation commands, focus and content replaced under it.
#include "html/behaviors/behavior_events.h"
#include "html/behaviors/control_keys.h"
#include "html/behaviors/htmlarea_ctl.h"
#include "html/dom/common_ancestors.h"
#include "html/dom/element.h"
#include "html/markup/tags.h"
#include "html/view/event_behavior.h"
#include "html/view/event_focus.h"
#include "html/view/event_mouse.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

// Turns the mouse, key, focus and content events that reach the area into selection changes. Keys
// become named navigation commands run through the view, while the mouse handlers hit-test the
// pointer and hand the positions to select(). A main-button press, the moves or drag after it and
// the release share press_in_selection_: the press sets it, moves and drags read it, and the
// release puts it back to 255. Most handlers return false even after acting, so true marks the few
// events the area claims.
enum area_key_code : int { area_key_down = 0, area_key_char = 2, area_composition_update = 3, area_composition_end = 4 };
constexpr int windows_key = 0x10;
constexpr uint32_t main_button = 1, secondary_button = 2;
constexpr int sinking_flag = 0x10000;
constexpr int context_menu_request = 0x10;

// One row per key, with a command for each modifier state. Shift has no column because it travels
// separately as the command's value.
struct key_commands {
  int key;
  const char16_t *with_ctrl, *with_windows_key, *plain;
};

constexpr key_commands key_command_rows[] = {
    {keys::right, u"navigate:word-end", u"navigate:line-end", u"navigate:forward"},
    {keys::left, u"navigate:word-start", u"navigate:line-start", u"navigate:backward"},
    {keys::down, u"navigate:para-end", u"navigate:down", u"navigate:down"},
    {keys::up, u"navigate:para-start", u"navigate:up", u"navigate:up"},
    {keys::home, u"navigate:start", u"navigate:line-start", u"navigate:line-start"},
    {keys::end, u"navigate:end", u"navigate:line-end", u"navigate:line-end"},
};

const char16_t* command_of_key(int key, int flags) {
  for (const key_commands& row : key_command_rows)
    if (row.key == key)
      return (flags & keys::ctrl) ? row.with_ctrl : (flags & windows_key) ? row.with_windows_key : row.plain;
  return nullptr;
}

// The target, or an element between it and the area, is in a popup.
bool in_popup(element* target, element* area) {
  // The walk stops before the area itself, so an area that is itself shown in a popup still
  // answers the mouse; only popups nested within it are left alone.
  for (element* e = target; e && e != area; e = e->get_layout_parent())
    if (e->has_state(state::popup)) return true;
  return false;
}

}  // namespace

bool htmlarea_ctl::on_key(view* v, element* e, event& ev) {
  element* target = ev.target.ptr();
  // The area answers a key on its way back up, once.
  if (!element_ || ev.is_sinking() || !target || !target->is_inside(element_, true)) return false;
  switch (ev.get_type()) {
    case area_key_down: return on_key_down(v, e, ev);
    case area_key_char: return on_key_char(v, e, ev);
    case area_composition_update: return on_ime_composition(v, e, ev);
    case area_composition_end: return on_ime_result(v, e, ev);
    default: return false;
  }
}

bool htmlarea_ctl::on_key_down(view* v, element*, event& ev) {
  // Commands start from the caret's element, so without a live caret the key stays unclaimed.
  if (ev.is_sinking() || !caret.is_live()) return false;
  const char16_t* name = command_of_key(ev.get_key_code(), ev.get_flags());
  if (!name) return false;
  element* source = caret.target->get_element_self();
  // The command goes through the view instead of calling navigate() directly, with the caret's
  // element as source and Shift as its boolean value.
  return v->check_and_exec_command(source, element_, tool::wchars(name, std::char_traits<char16_t>::length(name)),
                                   tool::value::make_bool((ev.get_flags() & keys::shift) != 0));
}

element* htmlarea_ctl::whole_selected_element(node* n) {
  element* e = n ? n->get_element_self() : nullptr;
  if (!e) return nullptr;
  uint32_t t = e->tag_id();
  return t == tag::id_input || t == tag::id_select || t == tag::id_textarea || t == tag::id_img ? e : nullptr;
}

bool htmlarea_ctl::select_whole(view* v, element* e) {
  // The caret goes to the start and the anchor to the end.
  return select(v, e->make_start_position(), e->make_end_position());
}

bool htmlarea_ctl::on_mouse(view* v, element* e, event& ev) {
  if (!element_ || ev.is_sinking() || in_popup(ev.target.ptr(), element_)) return false;
  int code = ev.get_type() & ~sinking_flag;
  // Leave, release and drag are handled before the hit test because they must work where the
  // pointer is over no position of the area; otherwise a release outside would leave the capture
  // and the press state behind.
  if (code == event_mouse::mouse_leave) {
    element_->clear_state(v, state::pressed);
    return false;
  }
  if (code == event_mouse::mouse_up) return ev.get_buttons() == main_button && mouse_up(v, e, ev);
  if (code == event_mouse::mouse_drag) {
    if (press_in_selection_ == 1 && selection_->selection_type(v) == selection_ctx::type_text) start_selection_drag(v, e, ev);
    return false;
  }
  bookmark hit = position_under(v, ev);
  if (!hit.is_live() || !hit.target->is_inside(element_, true)) return false;
  switch (code) {
    case event_mouse::mouse_move:
      // A press inside the selection is waiting to become a drag, so moving must not reshape the
      // selection.
      if (ev.get_buttons() != main_button || !element_->has_state(state::focus) || press_in_selection_ == 1) return false;
      // The anchor stays where the press put it and only the caret follows the pointer.
      select(v, hit, anchor);
      return false;
    case event_mouse::mouse_down: return mouse_down(v, e, ev, hit);
    case event_mouse::mouse_double:
      if (ev.get_buttons() != main_button) return false;
      select_word_or_line(v, hit, (ev.get_flags() & keys::ctrl) != 0);
      return true;
    case event_mouse::mouse_triple: return ev.get_buttons() == main_button && select_block(v, hit);
    default: return false;
  }
}

bookmark htmlarea_ctl::position_under(view* v, const event& ev) const {
  // The hit test wants coordinates relative to the area: with the area at (100, 50) and the
  // pointer at (130, 70) it asks for (30, 20).
  gool::point at = element_->get_position_in_view(v), p = ev.get_view_position();
  return element_->find_position_at(v, {p.x - at.x, p.y - at.y}, 0);
}

bool htmlarea_ctl::mouse_down(view* v, element*, event& ev, const bookmark& hit) {
  uint32_t buttons = ev.get_buttons();
  if (buttons != main_button && buttons != secondary_button) return false;
  v->refresh_element_area(element_, {});
  // Focus comes before the selection changes; the by_mouse reason keeps on_focus from placing a
  // first caret, since the press chooses the position itself.
  v->set_focus_guarded(element_, event_focus::by_mouse, false);
  // With Shift the old anchor is kept, so the press extends the selection; otherwise the empty
  // bookmark collapses it at the hit.
  bookmark keep = (ev.get_flags() & keys::shift) ? anchor : bookmark();
  if (buttons == secondary_button) {
    // A secondary press inside the selection leaves it as it is, so a menu opened there can act on
    // it.
    if (caret.is_live() && anchor.is_live() && hit.is_between(anchor, caret)) return true;
    element* whole = hit.is_at_start() || hit.is_at_last() ? whole_selected_element(hit.target.ptr()) : nullptr;
    if (whole) select_whole(v, whole);
    else select(v, hit, keep);
    return true;
  }
  v->set_capture(element_);
  // A collapsed selection never counts as pressed inside, so such a press places the caret at
  // once. For a real one the selection is kept until a drag starts or the release collapses it.
  press_in_selection_ = caret.is_live() && anchor.is_live() && !is_collapsed() && hit.is_between(anchor, caret) ? 1 : 0;
  if (press_in_selection_ == 0) select(v, hit, keep);
  return true;
}

bool htmlarea_ctl::mouse_up(view* v, element*, event& ev) {
  v->refresh_element_area(element_, {});
  if (v->mouse_capture.ptr() == element_) v->set_capture(nullptr);
  element* pressed = v->pressed_element.ptr();
  element* under = ev.target.ptr();
  if (pressed && under && pressed->is_inside(element_, true)) {
    if (press_in_selection_ == 1) {
      // No selection change was made at the press, so a plain click inside the selection collapses
      // it here, at the release.
      bookmark hit = position_under(v, ev);
      if (hit.is_live()) select(v, hit, bookmark());
    } else {
      // Pressing and releasing on the same image gives that image as the common ancestor and
      // selects it whole; pressing on text and releasing on an image gives their shared container,
      // which is not selected.
      node* common = common_ancestor_a(pressed, under);
      element* whole = common && common->is_element() ? whole_selected_element(common) : nullptr;
      if (whole && whole->is_inside(element_, false)) select_whole(v, whole);
    }
  }
  // The stored type is reset first so that the call after it works the type out afresh for the
  // final selection.
  selection_->type = selection_ctx::type_unknown;
  selection_->selection_type(v);
  press_in_selection_ = 255;
  // Read before the pressed state is cleared, or the result would always be false.
  bool clicked = element_->has_state(state::pressed) && element_->has_state(state::hover);
  element_->clear_state(v, state::pressed);
  return clicked;
}

bool htmlarea_ctl::select_word_or_line(view* v, const bookmark& hit, bool line) {
  bookmark start = hit, end = hit;
  if (line) {
    if (!move(v, start, 8) || !move(v, end, 9)) return false;
  } else {
    if (!move(v, start, 6)) return false;
    // The end is sought from the start just found, not from the hit. A failed move returns before
    // select(), leaving the selection untouched.
    end = start;
    if (!move(v, end, 7)) return false;
  }
  return select(v, start, end);
}

bool htmlarea_ctl::select_block(view* v, const bookmark& hit) {
  element* block = hit.target->get_element_self();
  while (block && block != element_ && !block->is_block_like(v)) block = block->parent();
  // The climb ends at the area at the latest, so text with no nearer block selects the area's
  // whole content.
  if (!block || !block->is_inside(element_, true)) return false;
  return select(v, block->first_caret_stop(v), block->last_caret_stop(v));
}

bool htmlarea_ctl::on_focus(view* v, element* e, event& ev) {
  if (!element_ || e != element_ || ev.target.ptr() != element_) return false;
  int code = ev.get_type();
  if (code == event_focus::focus_in || code == event_focus::focus_got) {
    // Focus that did not come from the mouse, with no caret yet, gets a first position so that the
    // keys have somewhere to start; an existing caret is kept.
    if (!caret.is_live() && ev.get_reason() != event_focus::by_mouse) {
      bookmark first;
      if (move(v, first, 10)) select(v, first, bookmark());
    }
    show_caret(v, true);
  } else if (code == event_focus::focus_out) {
    show_caret(v, false);
  }
  v->refresh_element_area(element_, {});
  return false;
}

bool htmlarea_ctl::on_event(view* v, element* e, event& ev) {
  if (!element_ || e != element_) return false;
  int code = ev.get_type();
  // The area's own menu, unless the page's style named one for it or for an element inside.
  if (code == context_menu_request && !ev.is_sinking() && !ev.get_source())
    return element_->get_context_menu(v, context_menu_url(), ev) != nullptr;
  if (code == behavior_code::content_change) {
    // A bookmark that is valid but no longer live has lost its node and counts as gone; one that
    // was never set does not.
    bool caret_gone = caret.is_live() ? !caret.target->is_inside(element_, false) : caret.is_valid();
    bool anchor_gone = anchor.is_live() ? !anchor.target->is_inside(element_, false) : anchor.is_valid();
    if (caret_gone || anchor_gone) {
      // Both ends are dropped even if only one was lost, since a selection needs the two together.
      // They are assigned directly, so no "statechange" is posted from here.
      caret = anchor = bookmark();
      selection_->type = selection_ctx::type_unknown;
      v->refresh_element_area(element_, {});
    }
  }
  return false;
}

}  // namespace html::behavior
