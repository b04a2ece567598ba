// Typed characters and input-method compositions in the rich-text editor. A character goes in
// as the step "insert text" at the selection, joining the typing before it. A composition's
// text is shown in the document unrecorded, between two bookmarks, until its result replaces
// it as typed text or further input cancels it: so the document any step records from is
// always one without it. The rich editor shows a composition's spaces as no-break spaces, which
// keep their width between the clauses.
#include "html/behaviors/richtext_ctl.h"
#include "html/dom/text.h"
#include "html/view/event_key.h"
#include "html/view/view.h"
#include "tool/unicode/utf16.h"

namespace html::behavior {

namespace {

constexpr char16_t no_break_space = 0x00A0;

tool::ustring composition_text_of(const event& ev) { return ev.data.is_string() ? ev.data.get_string() : tool::ustring(); }

bool in_text_node(const bookmark& b) { return b.is_live() && b.target->is_text(); }

}  // namespace

bool richtext_ctl::on_key_char(view* v, element* e, event& ev) {
  if (!element_ || !is_editable(element_)) return false;
  cancel_composition(v);
  const int c = ev.get_key_code();
  if (c <= 31 || c == 127 || c < 0 || c > 0x10FFFF) return false;
  char16_t units[2];
  const int n = tool::utf16_encode(char32_t(c), units);
  return insert_text_at(v, tool::wchars(units, size_t(n)), {});
}

bool richtext_ctl::insert_text_at(view* v, tool::wchars chars, bookmark at) {
  if (at.is_live()) select(v, at, {});
  return run_input_text(v, anchor.is_valid() ? anchor : caret, caret, chars);
}

bool richtext_ctl::on_ime_composition(view* v, element* e, event& ev) {
  if (!element_) return false;
  if (!is_editable(element_) || !ime_allowed(element_)) return true;
  const tool::ustring chars = composition_text_of(ev);
  if (!chars.is_empty()) delete_selection_for_composition(v);
  cancel_composition(v);
  if (!chars.is_empty()) show_composition(v, chars.to_slice(), static_cast<const event_key&>(ev).composition_caret());
  element_->refresh(v, 0);
  return true;
}

bool richtext_ctl::on_ime_result(view* v, element* e, event& ev) {
  if (!element_) return false;
  if (!is_editable(element_) || !ime_allowed(element_)) return true;
  delete_selection_for_composition(v);
  cancel_composition(v);
  const tool::ustring chars = composition_text_of(ev);
  if (!chars.is_empty()) insert_text_at(v, chars.to_slice(), {});
  element_->refresh(v, 0);
  return true;
}

bool richtext_ctl::show_composition(view* v, tool::wchars chars, int32_t cursor) {
  if (chars.empty() || !caret.is_live()) return false;
  cancel_composition(v);
  if (!in_text_node(caret)) return false;
  composition_end = insert_composition_chars(v, caret, chars);
  // Where the characters went in: a caret past its text's end stands at the end.
  composition_start = {composition_end.target, composition_end.at() - int32_t(chars.length) + 1, false};
  bookmark at = composition_end;
  if (cursor != event_key::no_caret) {
    at = composition_start;
    for (int32_t i = cursor == event_key::no_caret + 1 ? 0 : cursor; i > 0; --i)
      if (!move(v, at, 2)) break;
  }
  select(v, at, {});
  return true;
}

bookmark richtext_ctl::insert_composition_chars(view* v, bookmark at, tool::wchars chars) {
  if (!in_text_node(at)) return at;
  auto* t = static_cast<text*>(at.target.ptr());
  const int32_t start = std::clamp(at.caret_offset(), 0, t->length());
  tool::ustring shown(t->get_text_slice().sub(0, size_t(start)));
  for (char16_t c : chars) shown += !is_plain_text() && c == u' ' ? no_break_space : c;
  shown += t->get_text_slice().sub(size_t(start));
  t->set_text(shown.to_slice(), v);
  v->update(false);
  return {at.target, start + int32_t(chars.length) - 1, true};
}

bool richtext_ctl::cancel_composition(view* v) {
  if (!element_ || is_readonly(element_)) return false;
  if (in_text_node(composition_start) && in_text_node(composition_end) && composition_start.target == composition_end.target) {
    auto* t = static_cast<text*>(composition_start.target.ptr());
    int32_t from = std::clamp(composition_start.caret_offset(), 0, t->length());
    int32_t to = std::clamp(composition_end.caret_offset(), 0, t->length());
    if (to < from) std::swap(from, to);
    tool::ustring kept(t->get_text_slice().sub(0, size_t(from)));
    kept += t->get_text_slice().sub(size_t(to));
    t->set_text(kept.to_slice(), v);
    const bookmark back = {composition_start.target, from, false};
    composition_start = composition_end = {};
    anchor = caret = back;
    element_->refresh(v, 0);
    v->update(false);
    return true;
  }
  composition_start = composition_end = {};
  return true;
}

}  // namespace html::behavior
