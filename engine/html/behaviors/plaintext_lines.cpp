// The plain editor's lines: cutting a text into them, offsets of the whole text mapped to and
// from positions in them, their text form, and the line methods of scripts. A line element
// without a text node is an empty line everywhere. Changes no action records empty the
// history, whose tree paths would otherwise name moved lines.
#include <algorithm>

#include "html/behaviors/plaintext_ctl.h"
#include "html/dom/text.h"
#include "html/markup/tags.h"
#include "html/view/view.h"
#include "tool/text/text_split.h"
#include "xdomjs/runtime/object_proxy.h"

namespace html::behavior {

namespace {

bool plain_is_break_char(char16_t c) { return c == u'\r' || c == u'\n'; }

// The value one above the no-offset mark stands for the start of the text and becomes 0. The mark
// itself and ordinary offsets pass through unchanged.
int32_t plain_given_offset(int32_t offset) { return offset == no_text_offset + 1 ? 0 : offset; }

// A string is taken as it is and other values by their text form, so the number 7 in a list
// becomes the line "7".
tool::ustring plain_value_text(const tool::value& v) { return v.is_string() ? v.get_string() : v.to_string(); }

// More lines than any text file an editor is given: a longer list is refused, not walked.
constexpr size_t max_listed_lines = size_t(1) << 20;

// The items of an array, or of a script's array object, as texts; false for any other value
// and for a longer list.
bool plain_listed_texts(const tool::value& v, tool::array<tool::ustring>& out) {
  if (v.is_array()) {
    tool::slice<tool::value> items = v.array_items();
    // The length is tested before an item is copied, so a refused list costs nothing. A list of
    // exactly 1048576 items still passes.
    if (items.length > max_listed_lines) return false;
    for (const tool::value& item : items) out.push(plain_value_text(item));
    return true;
  }
  qjs::object_proxy* list = v.type() == tool::value::t_object && v.units() == 0 ? v.get_object() : nullptr;
  if (!list) return false;
  const int32_t count = list->get_length();
  // The sign is tested before the cast, since a negative length has no meaning as a size_t.
  if (count < 0 || size_t(count) > max_listed_lines) return false;
  for (int32_t i = 0; i < count; ++i) out.push(plain_value_text(list->get_item_at(uint32_t(i))));
  return true;
}

}  // namespace

// Hands out each line without its break, together with its offset in the whole text, so that a
// caller can map offsets while it cuts. "ab\ncd" gives "ab" at 0 and "cd" at 3.
void for_each_text_line(tool::wchars text, tool::function_ref<void(const text_line&)> visit) {
  tool::wchars rest = text, line;
  bool ended_by_break = false;
  while (tool::next_line_capped(rest, line, ended_by_break)) visit({line, size_t(line.start - text.start)});
  // A break at the very end opens one more line, which the loop does not report: "a\n" ends with
  // an empty line at offset 2. An empty text likewise gives one empty line at 0, so a cut text has
  // at least one line.
  if (text.empty() || plain_is_break_char(text.last())) visit({tool::wchars(text.end(), 0), text.length});
}

// The text node is added even for empty chars, so line_text finds one in each line made here. No
// view is passed because the line is not in the tree yet.
element_handle plaintext_ctl::make_line(tool::wchars chars) const {
  element_handle line(new element(tag::id_text));
  line->append_child(node_handle(new text(chars)), nullptr);
  return line;
}

// An offset at or past the length becomes the text's end position: with three characters, 2 is
// kept and 3 or 9 give the end. Negative offsets are not handled here, so callers rule them out
// first.
bookmark plaintext_ctl::in_line_text(text* t, int32_t offset) {
  if (offset >= t->length()) return t->make_end_position();
  return {node_handle(t), offset, false};
}

int32_t plaintext_ctl::line_count() const { return element_ ? element_->element_child_count() : 0; }

// Looks at the first child alone. Null means another tag, no children, or a first child that is no
// text.
text* plaintext_ctl::text_of_line(element* line) {
  if (!line || line->tag_id() != tag::id_text || line->children.is_empty()) return nullptr;
  node* first = line->child(0).ptr();
  return first->is_text() ? static_cast<text*>(first) : nullptr;
}

// Null answers both a bad index and a line without a text node. A caller that must tell them apart
// checks the index itself, as select_range does.
text* plaintext_ctl::line_text(int32_t i) const {
  if (!element_ || i < 0 || i >= line_count()) return nullptr;
  return text_of_line(element_->nth_element_child(i));
}

// Called after the lines have changed. The history is cleared even without a view or element,
// while the update and the new selection need both.
void plaintext_ctl::changed_unrecorded(view* v) {
  history.clear_history(v);
  if (!v || !element_) return;
  v->request_update(element_, 5);
  // Ends in removed lines are dropped.
  select(v, caret, anchor);
}

// Tests and removes child nodes rather than element children, so anything standing between the
// lines goes too.
void plaintext_ctl::remove_all_lines(view* v) {
  if (element_ && element_->child_count()) element_->remove_children_range(0, element_->child_count(), v);
}

bookmark plaintext_ctl::first_line_stop(view* v) const {
  // The first line's own stop: a walk over the whole element finds nothing in a hidden one
  // only after every line.
  element* first = element_->get_first_element_child();
  // With no lines at all there is no place to name, and the bookmark stays invalid.
  if (!first) return bookmark();
  // Without a stop the walk answers the line's end.
  bookmark stop = v ? first->first_caret_stop(v) : bookmark();
  // A stop at the line's end counts as none found, and the start of the line's text is used
  // instead, or the line element itself at 0 when it has no text.
  if (line_of(stop) && !stop.same_as(first->make_end_position())) return stop;
  if (text* t = text_of_line(first)) return t->make_start_position();
  return {node_handle(first), 0, false};
}

// Adds the lines after those already there, so a caller that replaces the content removes the old
// ones first, as set_content_value does. The marks for start and end are found while the text is
// cut, because the lines' offsets are known only then.
bool plaintext_ctl::set_content(view* v, tool::wchars chars, int32_t start, int32_t end) {
  if (!element_) return false;
  element_->internal_flags = (element_->internal_flags & ~flag::children_numbered) | flag::position_tested;
  start = plain_given_offset(start);
  end = plain_given_offset(end);
  tool::array<node_handle> lines;
  bookmark start_mark, end_mark;
  for_each_text_line(chars, [&](const text_line& piece) {
    element_handle line = make_line(piece.chars);
    text* t = static_cast<text*>(line->child(0).ptr());
    // Both edges of a line belong to it: in "ab\ncd" offset 2 is the end of the first line and 3
    // the start of the second.
    for (auto [offset, mark] : {std::pair{start, &start_mark}, std::pair{end, &end_mark}})
      if (offset >= 0 && size_t(offset) >= piece.offset && size_t(offset) <= piece.offset + piece.chars.length)
        *mark = in_line_text(t, int32_t(size_t(offset) - piece.offset));
    lines.push(node_handle(line));
  });
  element_->append_children(lines.to_slice(), v);
  element_->drop_layout(v);
  // If either offset matches no line, both marks go to the first line's stop. For a text of 5
  // characters, start 2 with end 99 therefore gives no half-placed selection.
  if (!start_mark.is_valid() || !end_mark.is_valid()) start_mark = end_mark = first_line_stop(v);
  changed_unrecorded(v);
  // This must follow changed_unrecorded, which selects the old ends again. The end mark becomes
  // the caret and the start mark the anchor.
  if (v) select(v, end_mark, start_mark);
  return true;
}

// The offsets count in the returned text, breaks included, and stay -1 for an end that is in no
// line. With lines "ab" and "cd" and the caret after "c", the caret offset is 2 + 2 + 1 = 5.
tool::ustring plaintext_ctl::text_with_selection(int32_t& anchor_offset, int32_t& caret_offset) const {
  anchor_offset = caret_offset = -1;
  tool::array<char16_t> out;
  if (!element_) return tool::ustring();
  const std::pair<const bookmark*, int32_t*> ends[] = {{&anchor, &anchor_offset}, {&caret, &caret_offset}};
  element* end_lines[] = {line_of(anchor), line_of(caret)};
  bool first = true;
  for (const node_handle& n : element_->children) {
    if (!n->is_element()) continue;
    // The break goes before each line but the first, so none follows the last. A text that ends in
    // a break therefore means an empty last line, which for_each_text_line reads back as such.
    if (!first) out.append(tool::wchars(u"\r\n"));
    first = false;
    element* line = static_cast<element*>(n.ptr());
    text* t = text_of_line(line);
    // This runs before the line's own text is appended, while the length of out is still the
    // offset at which the line starts.
    for (size_t i = 0; i < 2; ++i)
      if (end_lines[i] == line) *ends[i].second = int32_t(out.length()) + position_in(*ends[i].first, line, t);
    if (t) out.append(t->get_text_slice());
  }
  return tool::ustring(out.to_slice());
}

tool::ustring plaintext_ctl::get_content_text() const {
  int32_t anchor_offset, caret_offset;
  return text_with_selection(anchor_offset, caret_offset);
}

// A mark in the line's text gives its offset, held within the length. A mark on the line element
// gives 0 at its start, and any other target counts as the line's end. Without a text the length
// is 0, so the answer is 0 too.
int32_t plaintext_ctl::position_in(const bookmark& b, element* line, text* t) {
  const int32_t length = t ? t->length() : 0;
  if (b.target.ptr() == t) return std::clamp(b.caret_offset(), 0, length);
  return b.target.ptr() == line && b.caret_offset() == 0 ? 0 : length;
}

// On false, line and position are left as the caller set them.
bool plaintext_ctl::line_position_of(const bookmark& b, int32_t& line, int32_t& position) const {
  element* line_element = line_of(b);
  if (!line_element) return false;
  line = line_element->element_index();
  position = position_in(b, line_element, text_of_line(line_element));
  return true;
}

// A string is cut at its breaks, but each item of a list becomes exactly one line and is not cut
// further.
bool plaintext_ctl::set_content_value(view* v, const tool::value& value) {
  if (!v || !element_) return false;
  if (value.is_string()) {
    remove_all_lines(v);
    return set_content(v, value.get_chars());
  }
  tool::array<tool::ustring> texts;
  // The list is read in full before the old lines go, so a refused value leaves the content and
  // the history untouched.
  if (!plain_listed_texts(value, texts)) return false;
  remove_all_lines(v);
  for (const tool::ustring& t : texts) element_->append_child(node_handle(make_line(t.to_slice())), nullptr);
  changed_unrecorded(v);
  return true;
}

bool plaintext_ctl::set_line_text(view* v, int32_t i, tool::wchars chars) {
  text* t = line_text(i);
  if (!t) return false;
  t->set_text_slice(chars, v);
  if (v) v->request_update(t->parent(), 5);
  changed_unrecorded(v);
  return true;
}

// Moves the caret to one end, then to the other with the selection extended. The answer is true
// whenever there is a view, whatever the moves did.
bool plaintext_ctl::select_all_lines(view* v) {
  if (!v) return false;
  move_caret_by(v, 11, false);
  move_caret_by(v, 10, true);
  return true;
}

// Both ends are placed before anything is selected, so one bad line number leaves the selection
// alone. Positions are lenient: a negative one means the line's start, one past the text its end.
bool plaintext_ctl::select_range(view* v, int32_t start_line, int32_t start_position, int32_t end_line, int32_t end_position) {
  if (!v) return false;
  auto place = [&](int32_t line, int32_t position, bookmark& out) {
    if (line < 0 || line >= line_count()) return false;
    element* e = element_->nth_element_child(line);
    if (e->tag_id() != tag::id_text) return false;
    text* t = line_text(line);
    if (!t) {
      // Without a text node only a childless line counts as empty; one holding something else is
      // refused.
      if (!e->children.is_empty()) return false;
      out = {node_handle(e), 0, false};  // a line without a text node is empty
      return true;
    }
    out = in_line_text(t, std::max(position, 0));
    return true;
  };
  bookmark start, end;
  if (!place(start_line, start_position, start) || !place(end_line, end_position, end)) return false;
  return select(v, end, start);
}

// The index counts child nodes and may equal their number, which appends. Unlike in
// set_content_value, a string becomes a single line and is not cut at breaks.
bool plaintext_ctl::insert_lines(view* v, int32_t index, const tool::value& value) {
  if (!v || !element_ || index < 0 || index > element_->child_count()) return false;
  if (value.is_string()) {
    element_->insert_child_at(index, node_handle(make_line(value.get_chars())), v);
  } else {
    tool::array<tool::ustring> texts;
    if (!plain_listed_texts(value, texts)) return false;
    // The index moves on with each item to keep the list's order: two items inserted at 2 land at
    // 2 and 3.
    for (const tool::ustring& t : texts) element_->insert_child_at(index++, node_handle(make_line(t.to_slice())), nullptr);
  }
  changed_unrecorded(v);
  return true;
}

bool plaintext_ctl::append_lines(view* v, const tool::value& value) {
  return element_ && insert_lines(v, element_->child_count(), value);
}

bool plaintext_ctl::remove_lines(view* v, int32_t index, int32_t count) {
  if (!v || !element_ || index < 0 || index >= element_->child_count()) return false;
  // A count below 1 removes one line, and a larger one stops at the last: with 5 lines, index 3
  // and count 9 the end is 3 + 2 = 5. The index test above keeps the upper bound at 1 or more, as
  // std::clamp needs.
  const int32_t end = index + std::clamp(count, 1, element_->child_count() - index);
  element_->remove_children_range(index, end, v);
  changed_unrecorded(v);
  return true;
}

}  // namespace html::behavior
