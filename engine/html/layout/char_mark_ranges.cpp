// Walking ranges to put, take off and read character marks. A walk keeps the word it wrote
// last and the word the previous character had, so a run of characters with equal marks costs
// one computation, and each text block whose marks change is invalidated once.
#include "html/layout/char_mark_ranges.h"

#include <algorithm>
#include <iterator>

#include "html/dom/caret_walker.h"
#include "html/dom/element.h"
#include "html/dom/node.h"
#include "html/dom/text.h"
#include "html/view/update_queue.h"

namespace html {

namespace {

// No packed set equals it: eight ids never leave the byte above the lowest one zero with the
// lowest byte zero.
constexpr char_mark_t no_mark_word = 0xFF00;

element* mark_text_block(node* n) {
  for (element* e = n ? n->parent() : nullptr; e; e = e->parent())
    if (e->is_text_block()) return e;
  return nullptr;
}

template <class Change>
size_t mark_range_walk(view* v, const bookmark& start, const bookmark& end, Change change) {
  if (!start.is_live() || !end.is_live()) return 0;
  caret_walker walk(start, end, true);
  char_mark_t written = no_mark_word, previous = no_mark_word;
  element* touched = nullptr;
  size_t count = 0;
  for (bookmark at; walk.next(at);) {
    char_mark_t w = marks_at(at);
    if (w == written) continue;
    if (w != previous) written = change(w);
    // Each text block whose marks change is laid out again once.
    if (at.target->set_char_mark(at.at(), written))
      if (element* block = mark_text_block(at.target.ptr()); block != touched) {
        invalidate_marked_text(v, at.target.ptr());
        touched = block;
      }
    previous = w;
    ++count;
  }
  return count;
}

}  // namespace

char_mark_t marks_at(const bookmark& b) { return b.is_live() ? b.target->get_char_mark(b.at()) : 0; }

void invalidate_marked_text(view* v, node* n) {
  element* block = mark_text_block(n);
  if (!block) return;
  block->drop_layout(v);
  block->request_update(v, update_queue::measure);
}

size_t apply_marks_to_range(view* v, bookmark start, bookmark end, tool::slice<tool::string> names, bool replace) {
  uint8_t ids[8];
  size_t n = 0;
  for (const tool::string& name : names)
    if (uint8_t id = mark_id_of(name.to_slice(), true); id && n < std::size(ids)) ids[n++] = id;
  return mark_range_walk(v, start, end, [&](char_mark_t w) {
    char_mark_t out = replace ? 0 : w;
    for (size_t i = 0; i < n; ++i) out = marks_with(out, ids[i]);
    return out;
  });
}

size_t clear_marks_from_range(view* v, bookmark start, bookmark end, tool::slice<tool::string> names) {
  tool::array<uint8_t> ids;
  for (const tool::string& name : names)
    if (uint8_t id = mark_id_of(name.to_slice(), false)) ids.push(id);
  bool all = names.length == 0;
  return mark_range_walk(v, start, end, [&](char_mark_t w) {
    if (all) return char_mark_t(0);
    for (uint8_t id : ids) w = marks_without(w, id);
    return w;
  });
}

char_mark_t marks_of_range(bookmark start, bookmark end) {
  if (!start.is_live() || !end.is_live()) return 0;
  if (start.same_as(end)) return marks_at(start);
  char_mark_t out = 0;
  caret_walker walk(start, end, true);
  for (bookmark at; walk.next(at);)
    for (char_mark_t w = marks_at(at); w & 0xFF; w >>= 8) out = marks_with(out, uint8_t(w));
  return out;
}

bool bookmark::set_to_mark(bookmark& end, tool::ustring& text_out, tool::chars name) {
  uint8_t id = mark_id_of(name, false);
  if (!is_live() || !id || !marks_hold(marks_at(*this), id) || !target->is_text()) return false;
  node* n = target.ptr();
  char16_t passed = 0;
  bookmark from = *this;
  for (bookmark back = *this; n->previous_position(back, passed) && back.target == n && marks_hold(marks_at(back), id);)
    from = back;
  bookmark to = *this;
  for (bookmark ahead = *this; n->next_position(ahead, passed) && ahead.target == n;) {
    to = ahead;
    if (!marks_hold(marks_at(ahead), id)) break;
  }
  end = to;
  *this = from;
  tool::wchars chars = n->get_text_slice();
  size_t a = std::min(size_t(from.caret_offset()), chars.length), b = std::min(size_t(to.caret_offset()), chars.length);
  text_out = tool::ustring(chars.sub(a, b > a ? b - a : 0));
  return true;
}

}  // namespace html
