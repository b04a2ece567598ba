// Caret moves through an element's laid-out content: word moves within a text block, the
// element's and the text block's first and last positions, and steps to the next caret stop
// (line up and down are in element_caret_lines.cpp). Every stepping loop ends: on a step that
// does not move, on leaving the element, or when the steps go round.
#include <algorithm>

#include "html/dom/caret_loop_guard.h"
#include "html/dom/caret_walker.h"
#include "html/dom/element.h"
#include "html/style/style.h"
#include "html/view/view.h"
#include "tool/unicode/uchar_class.h"

namespace html {
namespace {

// The text block whose paragraph holds the node, walked up the layout parents.
element* caret_text_block_of(node* n) {
  element* e = n->is_element() ? static_cast<element*>(n) : n->get_layout_parent();
  while (e && !e->is_text_block()) e = e->get_layout_parent();
  return e;
}

// Class of the character a position stands at: 1 letters and digits, 0 white space, 2 the
// rest; -1 outside text.
int caret_char_class(const bookmark& b) {
  if (!b.is_live() || !b.target->is_text()) return -1;
  char16_t c = b.target->char_at_position(b);
  if (tool::is_alnum(c)) return 1;
  return tool::is_space(c) ? 0 : 2;
}

bool caret_is_atomic_box(view* v, element* e) {
  const style* s = e->get_style(v);
  return (s && (s->display == style::display_inline_block || s->display == style::display_inline_table)) ||
         e->get_float_side(v) != 0 || e->is_out_of_flow(v);
}

}  // namespace

// Valid, inside this element, and not inside an atomic inline element other than at its edges.
bool element::caret_in_scope(view* v, const bookmark& b) const {
  if (!b.is_inside(this)) return false;
  node* n = b.target.ptr();
  for (const node* x = n; x && x != this; x = x->parent()) {
    if (!x->is_atomic_inline(v)) continue;
    if (x != n) return false;
    auto* atom = static_cast<const element*>(x);
    return b.same_as(atom->make_start_position()) || b.same_as(atom->make_end_position());
  }
  return true;
}

bool element::move_caret_by_word(view* v, bookmark& b, bool right) {
  if (!caret_in_scope(v, b)) return false;
  element* block = caret_text_block_of(b.target.ptr());
  if (!block) return false;
  // The first step too stays in the block: at its edge there is no word to move to.
  bookmark first = b;
  if (!first.move(v, right ? 1 : 0) || !first.is_inside(block)) return false;
  b = first;
  caret_loop_guard guard(b);
  for (;;) {
    bookmark copy = b;
    if (!copy.move(v, right ? 1 : 0) || copy.same_as(b) || !copy.is_inside(block) || guard.looped(copy)) break;
    if (copy.is_at_start_of_inline_level(v)) {
      auto* box = static_cast<element*>(copy.target.ptr());
      if (caret_is_atomic_box(v, box)) {
        if (right || (box != this && box->is_inside(this, false))) b = copy;
        break;
      }
    }
    int had = caret_char_class(b), has = caret_char_class(copy);
    if (had != has) break;
    // Two marks in a row: going right the second joins the move and ends it.
    if (had == 2) {
      if (right) b = copy;
      break;
    }
    b = copy;
  }
  if (!right) b.after = false;
  return caret_in_scope(v, b);
}

bool element::move_caret_to_stop(view* v, bookmark& b, int kind) {
  int step = kind == 16 || kind == 18 ? 2 : kind == 17 || kind == 19 ? 3 : kind;
  bool block_edges = kind == 18 || kind == 19;
  bookmark copy = b;
  caret_loop_guard guard(b);
  for (;;) {
    bookmark was = copy;
    if (!copy.move(v, step) || !caret_in_scope(v, copy)) return false;
    if (copy.same_as(b) || copy.same_as(was) || guard.looped(copy)) return false;
    bool stop = copy.advance_into(v) || (block_edges && (copy.is_at_start_of_block(v) || copy.is_at_end_of_block(v)));
    if (stop && !copy.same_caret_place(b)) {
      b = copy;
      return true;
    }
  }
}

bool element::move_caret_to_edge(view* v, bookmark& b, bool last) {
  bookmark edge = last ? last_caret_position() : first_caret_position();
  bookmark c = edge;
  caret_loop_guard guard(c);
  while (c.is_inside(this)) {
    if (c.target->is_position_at_end(c) && caret_in_scope(v, c)) {
      b = c;
      return true;
    }
    bookmark was = c;
    if (!c.move(v, last ? 3 : 2) || c.same_as(was) || guard.looped(c)) break;
  }
  if (!edge.is_live()) return false;
  b = edge;
  return true;
}

bool element::move_caret_in_layout(view* v, bookmark& b, int kind, gool::point p) {
  switch (kind) {
    case 4:
    case 5: return move_caret_vertically(v, b, kind == 5, p);
    case 6:
    case 7: return move_caret_by_word(v, b, kind == 7);
    case 8:
    case 9: {
      bookmark c = b;
      if (!c.move(v, kind) || !caret_in_scope(v, c)) return false;
      b = c;
      return true;
    }
    case 10:
    case 11: return move_caret_to_edge(v, b, kind == 11);
    case 14:
    case 15: {
      if (!caret_in_scope(v, b)) return false;
      element* block = caret_text_block_of(b.target.ptr());
      if (!block) return false;
      b = kind == 14 ? block->first_caret_position() : block->last_caret_position();
      return caret_in_scope(v, b);
    }
    default: return move_caret_to_stop(v, b, kind);
  }
}

bool element::move_caret_within(view* v, element* e, bookmark& b, int kind, gool::point p) {
  if (!e) return false;
  if (v && !e->is_laid_out()) v->update(false);
  bookmark saved = b;
  if (!e->move_caret_in_layout(v, b, kind, p) || !b.is_inside(e)) {
    b = saved;
    return false;
  }
  return true;
}

bookmark element::first_caret_stop(view* v) { return caret_stop_walk(v, true); }

bookmark element::last_caret_stop(view* v) { return caret_stop_walk(v, false); }

bookmark element::caret_stop_walk(view* v, bool forward) {
  caret_walker walk(make_start_position(), make_end_position(), forward);
  bookmark at;
  // Between the element's own start and end every position lies inside it, so no step climbs
  // to check that.
  while (walk.next(at))
    if (at.target->is_element() && at.advance_into(v)) return at;
  return forward ? make_end_position() : make_start_position();
}

}  // namespace html
