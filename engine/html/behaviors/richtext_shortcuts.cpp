// The rich-text editor's keys while it has the focus: Ctrl with letters and the numeric pad
// sends format commands, Enter the three breaks, Tab a tab character, and Ctrl with either
// Shift sets the writing direction.
#include "html/behaviors/control_keys.h"
#include "html/behaviors/richtext_ctl.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "html/style/style.h"
#include "html/view/event.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

constexpr int key_tab = 258;

struct shortcut {
  int key;
  const char16_t* command;
};

// Each with Ctrl.
constexpr shortcut ctrl_shortcuts[] = {
    {66, u"format:toggle-span:b|strong"},  {68, u"format:toggle-span:code"}, {69, u"format:toggle-span:del|s|strike"},
    {73, u"format:toggle-span:i|em"},      {85, u"format:toggle-span:u"},    {320, u"format:morph-block:p"},
    {321, u"format:morph-block:h1"},       {322, u"format:morph-block:h2"},  {323, u"format:morph-block:h3"},
    {324, u"format:morph-block:h4"},       {325, u"format:morph-block:h5"},  {326, u"format:morph-block:h6"},
    {327, u"format:morph-block:div"},      {329, u"format:toggle-pre"},      {330, u"format:toggle-list:ol"},
    {331, u"format:toggle-list:dl"},       {332, u"format:toggle-list:ul"},  {333, u"format:unindent"},
    {334, u"format:indent"},
};

tool::wchars shortcut_name(const char16_t* s) { return tool::wchars(s, std::char_traits<char16_t>::length(s)); }

}  // namespace

bool richtext_ctl::on_key_down(view* v, element* e, event& ev) {
  if (!element_) return false;
  if (ev.is_sinking() || !element_->has_state(state::focus)) return htmlarea_ctl::on_key_down(v, e, ev);
  int key = ev.get_key_code();
  bool ctrl = (ev.get_flags() & keys::ctrl) != 0;
  auto send = [&](const char16_t* command) { return v->check_and_exec_command(element_, element_, shortcut_name(command), tool::value()); };
  if (key == keys::enter || key == keys::keypad_enter) {
    if (!is_editable(element_)) return false;
    if (ev.get_flags() & keys::shift) return send(u"edit:insert-soft-break");
    return send(ctrl ? u"edit:insert-block-break" : u"edit:insert-break");
  }
  if (key == key_tab) {
    if (!is_editable(element_)) return false;
    cancel_composition(v);
    return insert_text_at(v, u"\t", bookmark());
  }
  if (ctrl) {
    for (const shortcut& s : ctrl_shortcuts)
      if (s.key == key) return send(s.command);
    if (key == keys::left_shift || key == keys::right_shift) {
      const style* st = element_->get_style(v);
      if (st && st->direction != style_marker::not_set) {
        element_->set_attribute(attribute_id_of_cstr("dir"), tool::ustring(key == keys::left_shift ? u"ltr" : u"rtl"), v);
        return true;
      }
    }
  }
  return htmlarea_ctl::on_key_down(v, e, ev);
}

}  // namespace html::behavior
