// Text and comment nodes: character marks, markup output, splitting and merging, and caret
// positions that step over a surrogate pair as one character.
#include "html/dom/text.h"

#include <algorithm>

#include "html/markup/char_marks.h"
#include "html/markup/ostream.h"
#include "html/dom/edit_count.h"
#include "html/dom/element.h"
#include "html/dom/range_emission.h"
#include "html/layout/text_flow.h"
#include "html/style/style.h"
#include "html/view/view.h"
#include "tool/exception.h"
#include "tool/unicode/utf16.h"

namespace html {
namespace {

using tool::is_high_surrogate;
using tool::is_low_surrogate;

// The callback of a bookmark at the boundary before unit i (after clear) or after it (after
// set); a bookmark at the text's length never fires.
void call_at_text_unit(const bookmark& b, const node* n, int i, bool after, const std::function<void()>& f) {
  if (b.target.ptr() == n && b.at() == i && b.after == after) f();
}

// The offset one character after (or before) offset, a surrogate pair counting as one.
int step_forward(tool::wchars s, int offset) {
  if (offset >= int(s.length)) return int(s.length);
  int next = offset + 1;
  if (is_high_surrogate(s[size_t(offset)]) && next < int(s.length) && is_low_surrogate(s[size_t(next)])) ++next;
  return next;
}

}  // namespace

text::text(tool::wchars s) : chars(s) {}

text::~text() {
  marks.release();
  chars.release();
}

const void* text::text_type_id() {
  static const char id = 0;
  return &id;
}

const void* comment::comment_type_id() {
  static const char id = 0;
  return &id;
}

bool text::is_blank() const {
  for (char16_t c : chars)
    // The C runtime's space class: space, tab, line feed, vertical tab, form feed, return.
    if (!(c == ' ' || (c >= '\t' && c <= '\r'))) return false;
  return true;
}

bool text::set_char_mark(int index, uint64_t mark) {
  marks.resize(chars.length());
  if (index < 0 || index >= length() || marks[size_t(index)] == mark) return false;
  marks[size_t(index)] = mark;
  note_content_changed();
  return true;
}

uint64_t text::get_char_mark(int index) const {
  return index >= 0 && size_t(index) < marks.length() && index < length() ? marks[size_t(index)] : 0;
}

bool text::test_char_mark(int index, tool::chars mark_name) const {
  uint64_t word = get_char_mark(index);
  return word != 0 && marks_contain(word, mark_name);
}

void text::emit_html(ostream& out, const range_emission_ctx* range) const {
  bool marked = range && range->touches(this);
  if (!marked) {
    out.write_node_text(chars.to_slice());
    return;
  }
  for (int i = 0; i < length(); ++i) {
    call_at_text_unit(range->end, this, i, false, range->on_end);
    call_at_text_unit(range->start, this, i, false, range->on_start);
    out.write_node_text(tool::wchars(chars.begin() + i, 1));
    call_at_text_unit(range->end, this, i, true, range->on_end);
    call_at_text_unit(range->start, this, i, true, range->on_start);
  }
}

void comment::emit_html(ostream& out, const range_emission_ctx*) const {
  escape_scope escaped(out, true);
  out.write_literal("<!--");
  out.write_escaped(chars.to_slice());
  out.write_literal("-->");
}

node_handle text::clone_node() const { return node_handle(new text(chars.to_slice())); }
node_handle comment::clone_node() const { return node_handle(new comment(chars.to_slice())); }

bool text::set_text(tool::wchars s, view* v) {
  if (chars.to_slice() == s) return false;
  chars.assign(s);
  note_content_changed();
  element* box = find_focus_scope_ancestor(true);
  if (!box) return true;
  if (v) {
    box->drop_layout(v);
    if (box->is_connected() && box->get_document_view() == v) v->queue_update(box, 5);
  }
  if (!box->is_connected()) {
    box->drop_layout(nullptr);
    box->refresh(nullptr, 0);
  }
  return true;
}

node_handle text::split_at(view* v, int position, bool force) {
  element* p = parent();
  if (!p) return nullptr;
  if (!force && !(position > 0 && position < length())) return nullptr;
  // A forced split past the end clamps to the length; it never grows the text.
  int at = std::min(std::max(position, 0), length());
  tool::handle<text> tail(new text(chars.to_slice().sub(size_t(at))));
  chars.resize(size_t(at));
  if (marks.length() > size_t(at)) marks.resize(size_t(at));
  note_content_changed();
  p->insert_child_at(get_index() + 1, node_handle(tail.ptr()), v);
  return node_handle(tail.ptr());
}

int text::merge_with_next_sibling(view* v) {
  node* next = get_next_sibling();
  if (!next || !next->is_text()) throw tool::exception("nn && nn->is_text()");
  tool::handle<node> keep(next);
  int seam = length();
  chars.append(next->get_text_slice());
  note_content_changed();
  next->remove_from_parent(true, nullptr);
  if (element* p = parent())
    if (v) v->request_update(p, 5);
  return seam;
}

bookmark text::make_start_position() const { return bookmark::start_of(this); }

bookmark text::make_end_position() const { return bookmark::end_of(this, length()); }

bool text::next_position(bookmark& b, char16_t& passed) const {
  passed = 0;
  if (b.after) {
    b.after = false;
    b.pos = b.at() + 1;
    if (b.pos >= length()) b = get_position_in_parent(true);
    return true;
  }
  if (b.at() >= 0 && b.at() < length()) {
    passed = chars[size_t(b.at())];
    b.after = true;
    return true;
  }
  b = get_position_in_parent(true);
  return true;
}

bool text::previous_position(bookmark& b, char16_t& passed) const {
  passed = 0;
  if (b.after) {
    if (b.at() >= 0 && b.at() < length()) {
      passed = chars[size_t(b.at())];
      b.after = false;
    } else {
      b = get_position_in_parent(false);
    }
    return true;
  }
  int old = b.pos;
  b.after = true;
  b.pos = b.pos == bookmark::unset ? -1 : b.pos - 1;
  if ((old == bookmark::unset ? 0 : old) < 1) b = get_position_in_parent(false);
  return true;
}

// The paragraph laid out by the nearest ancestor whose layout is a text flow, walked up
// without recursion; null outside one.
static tflow::text_flow* text_paragraph_of(const node* n, element*& block) {
  for (block = n->parent(); block; block = block->parent())
    if (tflow::text_flow* flow = tflow::text_flow::of(block)) return flow;
  return nullptr;
}

bool text::is_position_at_end(const bookmark& b) const {
  int offset = b.caret_offset();
  if (length() == 0) return offset == 0;
  if (offset < 0 || offset > length()) return false;
  // Within the text, the paragraph that lays it out says which offsets are caret stops.
  element* block = nullptr;
  tflow::text_flow* flow = text_paragraph_of(this, block);
  return flow && flow->contains_position(b);
}

char16_t text::char_at_position(const bookmark& b) const {
  int p = b.at();
  return p >= 0 && p < length() ? chars[size_t(p)] : 0;
}

bool text::move_caret_position(view* v, bookmark& b, int kind, tool::array<char16_t>* out) const {
  // Inside a laid-out paragraph its flow moves the caret.
  element* block = nullptr;
  if (tflow::text_flow* flow = text_paragraph_of(this, block)) {
    tool::handle<tflow::text_flow> hold(flow);
    if (!flow->runs.is_empty()) return flow->move_caret(v, block, b, kind, out);
  }
  element* box = find_focus_scope_ancestor(true);
  if (!box) return false;
  // Moves inside a text block are the text block's; outside one, kinds 0 and 1 step over this
  // node, mirrored for a right-to-left box.
  if (!box->is_text_block() && (kind == 0 || kind == 1)) {
    const style* s = box->current_style();
    bool reversed = s && s->direction != style::unset && s->direction != 0;
    bool before = (kind == 0) != reversed;
    b = get_position_in_parent(!before);
  }
  return true;
}

int text::clamp_position(bookmark& b) const {
  if (length() == 0 || (b.pos != bookmark::unset && b.pos < 0)) {
    b.pos = 0;
    b.after = false;
    return 0;
  }
  if (b.at() < length()) return 0;
  b.pos = length() - 1;
  b.after = true;
  return b.pos;
}

void text::step_position_flag(bookmark& b) const {
  if (!b.after) return;
  int p = std::min(std::max(b.at(), 0), length());
  b.pos = step_forward(chars.to_slice(), p);
  b.after = false;
}

}  // namespace html
