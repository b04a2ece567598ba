// Typing, Enter and copying in the plain editor: text goes into the line's text node (a line
// without one gets one first), a separator in the text splits the line, Enter at either end of
// a line opens an empty line beside it, and copying puts plain text only on the clipboard.
#include <windows.h>

#include "html/behaviors/atomic_edits.h"
#include "html/behaviors/plaintext_ctl.h"
#include "html/behaviors/range_edits.h"
#include "html/behaviors/text_insertion.h"
#include "html/dom/text.h"
#include "html/layout/range_markup.h"
#include "html/markup/ostream.h"
#include "html/view/clipboard.h"
#include "html/view/view.h"

namespace html::behavior {

element* plaintext_ctl::line_of(const bookmark& b) const {
  if (!element_ || !b.is_live()) return nullptr;
  node* n = b.target.ptr();
  while (n && n->parent() != element_) n = n->parent();
  return n && n->is_element() ? static_cast<element*>(n) : nullptr;
}

void plaintext_ctl::give_text_node(view* v, action* a, bookmark& at) {
  if (at.target->is_text()) return;
  element* line = line_of(at);
  if (!line || at.target.ptr() != line) return;
  if (text* t = text_of_line(line)) {
    // Text put at the line element itself would land beside the line.
    at = position_in(at, line, t) == 0 ? t->make_start_position() : t->make_end_position();
    return;
  }
  if (line->child_count()) return;
  node_handle empty(new text(tool::wchars()));
  insert_node::exec(v, *this, a, line, 0, empty);
  at = {empty, 0, false};
}

bookmark plaintext_ctl::delete_lines_range(view* v, action* a, bookmark start, bookmark end) {
  if (end < start) start.swap(end);
  element* first = line_of(start);
  element* last = line_of(end);
  text* rest_of = text_of_line(last);
  // Lines holding more than their text (markup put there) go through the general deletion.
  auto plain_line = [](element* line) { return line->child_count() == 0 || (text_of_line(line) && line->child_count() == 1); };
  if (!first || !last || !plain_line(first) || !plain_line(last)) return delete_range(v, *this, a, start, end, false);
  const int32_t from = position_in(start, first, text_of_line(first));
  const int32_t to = position_in(end, last, rest_of);
  // A line keeps its text node throughout: a line left without one would get a stand-in from
  // layout that no action records, and undo would put the line's text back beside it.
  bookmark at = {node_handle(first), 0, false};
  give_text_node(v, a, at);
  text* t = text_of_line(first);
  if (!t) return {};
  tool::ustring rest = first == last || !rest_of ? tool::ustring() : tool::ustring(rest_of->get_text_slice().sub(size_t(to)));
  delete_text_range::exec(v, *this, a, t, from, first == last ? to : -1);
  if (!rest.is_empty()) {
    bookmark join = in_line_text(t, from);
    insert_text::exec(v, *this, a, join, rest.to_slice());
  }
  if (first != last) delete_nodes_range::exec(v, *this, a, element_, first->get_index() + 1, last->get_index() + 1);
  return in_line_text(t, from);
}

bookmark plaintext_ctl::delete_range_in_container(view* v, action* a, bookmark start, bookmark end, bool prefer_right) {
  if (!line_of(start) || !line_of(end)) return richtext_ctl::delete_range_in_container(v, a, start, end, prefer_right);
  refresh_caret(v);
  caret = anchor = bookmark();
  return delete_lines_range(v, a, start, end);
}

element* plaintext_ctl::put_empty_line(view* v, action* a, element* line, bool after) {
  // A shallow copy of a text block comes with an empty text for the caret.
  element_handle copy = line->clone_element(false, true);
  insert_node::exec(v, *this, a, element_, line->get_index() + (after ? 1 : 0), node_handle(copy));
  return copy.ptr();
}

bool plaintext_ctl::input_text(view* v, action* a, bookmark start, bookmark end, tool::wchars chars) {
  refresh_caret(v);
  if (!line_of(start) || !line_of(end)) return false;
  tool::array<text_line> pieces;
  for_each_text_line(chars, [&](const text_line& piece) { pieces.push(piece); });
  const bool collapsed = start.same_as(end);
  if (collapsed && pieces.length() == 1 && continue_typing(v, start, chars)) return true;

  select(v, {}, {});
  a->change_kind = code_point_count(chars) == 1 ? 0 : 1;
  bookmark at = start;
  if (!collapsed) {
    at = delete_lines_range(v, a, start, end);
    if (!line_of(at)) return false;
  }
  for (size_t i = 0; i < pieces.length(); ++i) {
    if (i > 0) {
      element* line = line_of(at);
      if (!line) break;
      at = break_line_at(v, a, line, at);
    }
    give_text_node(v, a, at);
    if (pieces[i].chars.length && !insert_text::exec(v, *this, a, at, pieces[i].chars)) return false;
  }
  v->update(true);
  select(v, at, {});
  return true;
}

bookmark plaintext_ctl::break_line_at(view* v, action* a, element* line, bookmark at) {
  text* t = text_of_line(line);
  const int32_t position = position_in(at, line, t);
  if (position >= (t ? t->length() : 0)) return put_empty_line(v, a, line, true)->first_caret_position();
  // At the start the line stays as it is, and the text that follows goes on in it.
  if (position == 0) {
    put_empty_line(v, a, line, false);
    return t->make_start_position();
  }
  bookmark tracked = at;
  return split_up_to_element(v, *this, a, at, line, tracked)->first_caret_position();
}

bool plaintext_ctl::insert_break(view* v, action* a, bookmark start, bookmark end) {
  refresh_caret(v);
  if (!line_of(start) || !line_of(end)) return false;
  bookmark at = start;
  if (!start.same_as(end)) at = delete_lines_range(v, a, start, end);
  if (!line_of(at)) return false;
  at = adjust_break_position(v, element_, at);
  element* line = line_of(at);
  if (!line) return false;
  at = break_line_at(v, a, line, at);
  v->update(true);
  select(v, at, {});
  return true;
}

bool plaintext_ctl::copy(view* v) {
  if (anchor.same_as(caret) || !anchor.is_live() || !caret.is_live()) return false;
  bookmark start = anchor, end = caret;
  if (end < start) start.swap(end);
  ostream_w out;
  range_to_text(v, out, start, end);
  if (!OpenClipboard(nullptr)) return false;
  EmptyClipboard();
  CloseClipboard();
  return clipboard::put_text(out.buffer.to_slice());
}

}  // namespace html::behavior
