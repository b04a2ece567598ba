// The masked edit's keys, characters, mouse and wheel: moving between groups, typing into the
// current one, erasing, spinning a group's value, and the clipboard keys.
#include "html/behaviors/control_keys.h"
#include "html/behaviors/behavior_events.h"
#include "html/behaviors/masked_edit.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "html/style/style.h"
#include "html/style/style_markers.h"
#include "html/view/event_key.h"
#include "html/view/event_mouse.h"
#include "html/view/view.h"
#include <windows.h>

namespace html::behavior {

namespace {

// Turns input events into edits of the mask groups. Keys come in through on_key, which hands
// presses to on_key_down and characters to on_char; on_mouse selects groups, and sends a wheel
// turn through on_key as an arrow key. They all share current_, the index of the group being
// edited, where a negative value means that no single group is selected and the control is treated
// as a whole. Edits are made on the group first and announced with notify_change afterwards.
constexpr int spin_request = 20;

// The sign gives the way to spin, and a size of 2 marks the Home and End keys. Zero means the key
// does not spin, which spin_current_group takes as a refusal.
int spin_direction(int key) {
  switch (key) {
    case keys::down: return -1;
    case keys::up: return 1;
    case keys::home: return -2;
    case keys::end: return 2;
    default: return 0;
  }
}

// The index of the span among the element's element children; -1 for anything else.
int32_t group_index_of(element* control, element* hit) {
  int32_t index = 0;
  for (const node_handle& n : control->children) {
    // Text between the spans is not counted, so for text, span, text, span the second span has
    // index 1, matching its place in groups_.
    if (!n->is_element()) continue;
    if (n.ptr() == hit) return index;
    ++index;
  }
  return -1;
}

bool has_direction(view* v, element* e) {
  const style* s = e->get_style(v);
  return s && s->direction != style_marker::not_set;
}

}  // namespace

// A handler of the spin request goes first and may supply the whole new value; only without one
// does the group spin itself. The handler path does its own notify_change and returns false, so
// on_key_down does not announce the change again.
bool masked_edit_ctl::spin_current_group(view* v, int key, bool ctrl, bool shift) {
  int direction = spin_direction(key);
  if (ctrl || shift || !direction || groups_.is_empty()) return false;
  tool::value current, answer;
  get_value(v, element_, current);
  // The direction goes in the high 16 bits and the group index in the low 16. Direction -1 on
  // group 2 gives 0xFFFF0002; the uint32_t step keeps the int64_t positive, so a receiver must
  // cast each half back to int16_t to get the sign.
  int64_t reason = int64_t(uint32_t(uint16_t(int16_t(direction))) << 16 | uint16_t(int16_t(current_)));
  if (send_behavior_event(v, element_, spin_request, reason, nullptr, current, &answer)) {
    set_value(v, element_, answer);
    notify_change(v, spin_request);
    return false;
  }
  if (!valid_group(current_)) return false;
  return groups_[size_t(current_)].spin(v, element_, direction);
}

// A case that breaks falls through to the spin code at the end, while one that returns false
// leaves the key unhandled at once. Copying works on a read-only control; cutting, pasting and
// erasing need an editable one.
bool masked_edit_ctl::on_key_down(view* v, element* e, int key, int modifiers) {
  bool ctrl = modifiers & keys::ctrl, shift = modifiers & keys::shift;
  bool editable = is_editable(e);
  int32_t count = int32_t(groups_.length());
  switch (key) {
    case 'A':
      if (!ctrl) break;
      select_group(v, -1);
      return true;
    case 'C':
      if (ctrl) return copy_to_clipboard(v);
      break;
    case 'V':
      if (ctrl) return editable && paste_from_clipboard(v);
      break;
    case 'X':
      if (ctrl) return editable && cut_to_clipboard(v);
      break;
    case 260:  // Insert
      if (ctrl) return copy_to_clipboard(v);
      if (shift) return editable && paste_from_clipboard(v);
      break;
    case keys::backspace:
      if (!editable) return false;
      if (valid_group(current_)) {
        mask_group& g = groups_[size_t(current_)];
        g.erase_last(v, e);
        notify_change(v, 2);
        // The test runs after the erase: if the group held only "5" it is now empty, and the
        // selection steps back so the next Backspace continues in the group before it.
        if (current_ > 0 && !g.trimmed().length) select_group(v, current_ - 1);
      } else {
        apply_text(v, {});
        notify_change(v, 3);
      }
      repaint(v);
      return true;
    case keys::del:
      if (!editable) return false;
      apply_text(v, {});
      notify_change(v, 3);
      return true;
    case keys::right:
      if (ctrl && shift) break;
      // At the last group the key is left unhandled. With nothing selected, -1 + 1 selects group
      // 0.
      if (count == 0 || current_ >= count - 1) return false;
      select_group(v, current_ + 1);
      return true;
    case keys::left:
      if (ctrl && shift) break;
      if (count == 0 || current_ == 0) return false;
      select_group(v, current_ < 0 ? count - 1 : current_ - 1);
      return true;
    case keys::left_shift:
    case keys::right_shift:
      // The direction can be switched only where the style already sets one.
      if (!ctrl || !has_direction(v, e)) break;
      e->set_attribute(attribute::id_dir, tool::ustring(key == keys::left_shift ? u"ltr" : u"rtl"), v);
      e->drop_layout(v);
      ensure_element_layout(e, v);
      return true;
    default: break;
  }
  // Spinning needs a real index, so an unselected control starts from its first group.
  if (current_ < 0 && count) current_ = 0;
  if (!editable || !spin_current_group(v, key, ctrl, shift)) return false;
  repaint(v);
  notify_change(v, 0);
  return true;
}

bool masked_edit_ctl::on_char(view* v, element* e, char16_t c, int modifiers) {
  // The modifiers are compared for equality, so Alt alone is refused, but Ctrl with Alt, which
  // AltGr produces on Windows, still types.
  if (c == 0x7F || c < 0x20 || !is_editable(e) || modifiers == keys::alt || modifiers == (keys::alt | 0x20)) return false;
  // With no groups there is nothing to type into.
  if (groups_.is_empty()) return MessageBeep(MB_ICONWARNING), false;
  if (current_ < 0) current_ = 0;
  int32_t at = current_;
  mask_group& g = groups_[size_t(at)];
  if (!g.accepts(c)) return MessageBeep(MB_ICONWARNING), false;
  tool::ustring text(tool::wchars(&c, 1));
  // The loop below reads text and not c, and asks accepts again for each character, so it types
  // what text holds after this call.
  notify_changing(v, 0, text);
  bool changed = false;
  for (char16_t typed : text) {
    mask_group& into = groups_[size_t(at)];
    if (!into.accepts(typed) || !into.type_char(v, e, typed)) continue;
    changed = true;
    // An enumeration group never moves on by itself. Otherwise a group of width 2 stays current
    // after "1" and passes to the next after "12".
    if (into.kind == group_enum || into.trimmed().length < size_t(into.width)) continue;
    if (at + 1 < int32_t(groups_.length())) select_group(v, at = at + 1);
    else {
      v->navigate_focus(0);
      break;
    }
  }
  if (changed) notify_change(v, 0);
  return true;
}

bool masked_edit_ctl::on_key(view* v, element* e, event& ev) {
  if (ev.is_sinking()) return false;
  element* target = ev.target.ptr();
  // A key is also taken when its target lies elsewhere, provided the control has the current
  // state.
  if (!(target && target->is_inside(e, true)) && !e->has_state(state::current)) return false;
  int modifiers = ev.get_flags();
  switch (ev.get_type()) {
    case 0: return !(modifiers & keys::alt) && on_key_down(v, e, ev.get_key_code(), modifiers);
    case 2: return on_char(v, e, char16_t(ev.get_key_code()), modifiers);
    default: return false;
  }
}

bool masked_edit_ctl::on_mouse(view* v, element* e, event& ev) {
  if (ev.is_sinking()) return false;
  switch (ev.get_type()) {
    case event_mouse::mouse_down:
      if (ev.get_buttons() != 1) return false;
      v->set_focus_guarded(e, 1, false);
      // A press that hits no group span gives -1, which selects everything.
      select_group(v, group_index_of(e, ev.target.ptr()));
      v->set_capture(e);
      return true;
    case event_mouse::mouse_move:
      // Dragging selects everything once the target is the control itself and not one of its
      // spans.
      if (ev.get_buttons() != 1 || ev.target.ptr() != e) return false;
      select_group(v, -1);
      return true;
    case event_mouse::mouse_up:
      if (ev.target.ptr() != e) return false;
      v->set_capture(nullptr);
      return true;
    case event_mouse::mouse_double:
      select_group(v, -1);
      return true;
    case event_mouse::mouse_wheel: {
      if (groups_.is_empty()) return false;
      select_group(v, current_ < 0 ? 0 : current_);
      // Going through on_key gives the wheel the same editable check, spin request and
      // notification as the arrow keys.
      event_key spin(e, 0);
      spin.key_code = ev.get_wheel_delta() < 0 ? keys::down : keys::up;
      return on_key(v, e, spin);
    }
    default: return false;
  }
}

}  // namespace html::behavior
