// The element's default for key records: after the controls, the classic editing shortcuts go
// out as "edit:" commands from the element to the record's target.
#include "html/dom/element.h"
#include "html/view/event_key.h"
#include "html/view/view.h"

namespace html {

namespace {

// Turns a key press that the controls left alone into an editing command name and has the view run
// it. A pure lookup maps key code and modifier bits to the name, or to null when the pair means
// nothing; the handler does the offering and the dispatch. Some keys compare the whole state and
// others test single bits, so an extra modifier cancels one shortcut and leaves another working.
enum key_command_state : int { command_ctrl = 0x1, command_shift = 0x2, command_alt = 0x4, command_meta = 0x10, command_extended = 0x20 };
enum key_command_code : int {
  key_a = 65, key_c = 67, key_v = 86, key_x = 88, key_y = 89, key_z = 90, key_backspace = 259, key_insert = 260, key_delete = 261,
};

bool key_exactly_ctrl(int s) { return s == command_ctrl || s == (command_ctrl | command_extended); }
bool key_exactly_alt(int s) { return s == command_alt || s == (command_alt | command_extended); }

}  // namespace

const char16_t* edit_command_for_key(int key_code, int state) {
  const bool ctrl = state & command_ctrl, shift = state & command_shift;
  switch (key_code) {
    // The whole state must equal 0x1, so even the extended bit (0x21) turns this off.
    case key_a: return state == command_ctrl ? u"edit:selectall" : nullptr;
    case key_c: return state == command_ctrl ? u"edit:copy" : nullptr;
    case key_x: return state == command_ctrl ? u"edit:cut" : nullptr;
    case key_y: return state == command_ctrl ? u"edit:redo" : nullptr;
    // Ctrl with Shift is tested by bits and goes first: 0x7, with Alt also down, still gives
    // paste-text.
    case key_v: return ctrl && shift ? u"edit:paste-text" : state == command_ctrl ? u"edit:paste" : nullptr;
    case key_z: return ctrl && shift ? u"edit:redo" : state == command_ctrl ? u"edit:undo" : nullptr;
    case key_backspace:
      if (ctrl || key_exactly_alt(state)) return u"edit:delete-word-prev";
      return state & command_meta ? u"edit:delete-line-start" : u"edit:delete-prev";
    case key_insert:
      if (shift) return u"edit:paste";
      return key_exactly_ctrl(state) ? u"edit:copy" : nullptr;
    case key_delete:
      // Shift wins over Ctrl here. Unlike backspace, Ctrl must then stand alone: Ctrl+Alt (0x5)
      // falls through to delete-next.
      if (shift) return u"edit:cut";
      if (key_exactly_ctrl(state) || key_exactly_alt(state)) return u"edit:delete-word-next";
      return state & command_meta ? u"edit:delete-line-end" : u"edit:delete-next";
    default: return nullptr;
  }
}

bool element::handle_key_default(view* v, event& e) {
  // Keeps the element alive while controls and the command run.
  element_handle hold(this);
  bool handled = v->offer_key_to_controls(this, e);
  if (handled || e.get_code() != 0 || e.target.ptr() != this) return handled;
  const char16_t* command = edit_command_for_key(e.get_key_code(), e.flags);
  if (!command) return false;
  return v->check_and_exec_command(this, e.target.ptr(), tool::wchars(command), tool::value());
}

}  // namespace html
