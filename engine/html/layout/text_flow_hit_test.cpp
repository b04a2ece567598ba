// What lies under a point of a laid-out paragraph: the node of the item there, and the caret
// position there. Atomic inline elements in a line answer for themselves; a point beside the
// text takes the nearest end of the line.
#include <algorithm>
#include <cmath>

#include "html/dom/element.h"
#include "html/layout/text_block.h"
#include "html/layout/text_collect.h"
#include "html/layout/text_flow.h"
#include "html/markup/tags.h"

namespace html::tflow {
namespace {

// Clears the flow's hit-test flag when the lookup ends.
struct hit_test_guard {
  uint8_t& flag;
  explicit hit_test_guard(uint8_t& f) : flag(f) { flag = 1; }
  ~hit_test_guard() { flag = 0; }
};

// An atomic inline element that hit testing asks itself: neither floating nor positioned, and
// visible.
element* hit_asked_element(view* v, const line_item& it) {
  element* e = it.inline_element(v);
  if (!e || e->get_float_side(v) != 0 || e->is_positioned(v) || !e->is_visible(v)) return nullptr;
  return e;
}

gool::point hit_relative(view* v, element* e, gool::point p) {
  gool::point at = e->get_offset_position(v);
  return {p.x - at.x, p.y - at.y};
}

// The element a generated ::before or ::after box belongs to.
element* hit_pseudo_owner(element* e) {
  element* owner = e->get_owner_element();
  return owner ? owner : e->parent();
}

}  // namespace

int32_t text_flow::line_at_y(int32_t y) const {
  for (int32_t i = 0; i < int32_t(lines.length()); ++i)
    if (y >= lines[i].top && y < lines[i].top + lines[i].height) return i;
  return -1;
}

bool text_flow::line_has_items(int32_t line) const {
  const text_line& l = lines[line];
  return !line_items.is_empty() && l.first_item <= l.last_item && l.last_item < int32_t(line_items.length()) &&
         line_items[l.first_item].line == line;
}

node* text_flow::element_at_point(view* v, gool::point p) {
  int32_t line = line_at_y(p.y);
  if (line < 0 || !line_has_items(line)) return nullptr;
  hit_test_guard busy(hit_test_busy);
  const text_line& l = lines[line];
  for (int32_t i = l.first_item; i <= l.last_item; ++i) {
    const line_item& it = line_items[i];
    if (!it.glyph_count) continue;
    if (element* e = hit_asked_element(v, it)) {
      gool::point inside = hit_relative(v, e, p);
      if (element* found = e->find_element_at(v, inside, 0, true)) return found;
      continue;
    }
    if (it.inline_element(v)) continue;
    float w = line_item_width(*this, it);
    float left = it.is_rtl() ? it.x - w : it.x, right = left + w;
    if (p.x >= std::floor(left) && p.x <= std::ceil(right)) return it.node.ptr();
  }
  return nullptr;
}

bookmark text_flow::element_run_position(view* v, element* e, bool after) const {
  int kind = e->get_pseudo_kind();
  if (kind == int(tag::id_before) || kind == int(tag::id_after)) {
    element* owner = hit_pseudo_owner(e);
    if (!owner) return {};
    bool is_after = kind == int(tag::id_after);
    if (owner->is_br()) return owner->get_position_in_parent(is_after);
    return is_after ? owner->last_caret_position() : owner->first_caret_position();
  }
  // An atomic element's own edges are its caret stops; other inline boxes stand beside theirs.
  if (e->is_atomic_inline(v)) return after ? e->make_end_position() : e->make_start_position();
  if (e->is_non_block_display(v)) return e->get_position_in_parent(after);
  return after ? e->last_caret_position() : e->first_caret_position();
}

bookmark text_flow::position_at_point(view* v, element* block, gool::point p) {
  if (lines.is_empty() || line_items.is_empty() || runs.is_empty()) return {};
  // The line: above the first line's bottom the first, from the last line's top the last.
  int32_t line = 0;
  if (p.y >= lines.last().top) {
    line = int32_t(lines.length()) - 1;
  } else {
    while (line + 1 < int32_t(lines.length()) && p.y >= lines[line].top + lines[line].height) ++line;
  }
  if (!line_has_items(line)) return {};
  const text_line& l = lines[line];
  int32_t chosen = -1, leftmost = -1, rightmost_item = -1, last_walked = -1, first_shown = -1;
  float min_left = 30000, max_right = -30000, rightmost = -30000, x = float(p.x);
  // 1 a position at the item's logical end, 0 at its start, -1 by the glyph under x.
  int forced_end = -1;
  for (int32_t i = l.first_item; i <= l.last_item; ++i) {
    const line_item& it = line_items[i];
    if (!it.glyph_count) continue;
    if (first_shown < 0) first_shown = i;
    if (element* e = hit_asked_element(v, it)) {
      gool::rect box = e->outline_box(v, 1);
      if (p.x >= box.left && p.x < box.right) {
        int kind = e->get_pseudo_kind();
        if (kind == int(tag::id_before) || kind == int(tag::id_after)) return normalized(v, block, element_run_position(v, e, false));
        if (e->is_atomic_inline(v) || e->is_inline_level(v))
          return p.x < (box.left + box.right) / 2 ? e->make_start_position() : e->make_end_position();
        bookmark inner = e->find_position_at(v, hit_relative(v, e, p), 0);
        if (inner.is_live()) return inner;
      }
    }
    float w = std::trunc(line_item_width(*this, it) + 0.49f);
    if (w <= 0) continue;
    last_walked = i;
    float left = it.is_rtl() ? it.x - w : it.x, right = left + w;
    if (left < min_left) min_left = left, leftmost = i;
    if (right > max_right) max_right = right, rightmost = left, rightmost_item = i;
    if (x >= left && x <= right) {
      chosen = i;
      break;
    }
  }
  if (chosen < 0) {
    if (leftmost < 0) {
      // A line of nothing but zero-width text (an empty paragraph): its start.
      if (first_shown < 0) return {};
      chosen = first_shown;
      forced_end = 0;
    } else if (x <= min_left) {
      chosen = leftmost;
      forced_end = line_items[chosen].is_rtl() ? 1 : 0;
    } else if (x < rightmost) {
      chosen = last_walked;
      forced_end = 1;
    } else {
      chosen = rightmost_item;
      forced_end = line_items[chosen].is_rtl() ? 0 : 1;
    }
  }
  const line_item& it = line_items[chosen];
  uint32_t g = it.first_glyph, end = it.first_glyph + it.glyph_count;
  bool after = false;
  if (forced_end >= 0) {
    after = forced_end == 1;
    g = after ? end - 1 : it.first_glyph;
  } else {
    // From the item's leading edge, the glyph whose far edge passes x.
    float edge = it.x;
    for (; g < end; ++g) {
      float a = advances[g];
      float far = it.is_rtl() ? edge - a : edge + a;
      bool passes = it.is_rtl() ? far <= x : far >= x;
      if (passes || g + 1 == end) {
        float middle = (edge + far) * 0.5f;
        after = it.is_rtl() ? x < middle : x > middle;
        break;
      }
      edge = far;
    }
  }
  uint32_t index = char_of_glyph(g, after);
  const text_run& r = runs[run_of_char(index)];
  if (r.node && r.node->is_element()) return normalized(v, block, element_run_position(v, static_cast<element*>(r.node.ptr()), after));
  bookmark b;
  b.target = r.node;
  b.pos = int32_t(index - r.start) + r.node_offset;
  b.after = after;
  return normalized(v, block, b);
}

bookmark text_flow::normalized(view* v, element* block, bookmark b) const {
  if (!block) return b;
  // Each step goes back in document order within the block, so the walk ends.
  while (b.is_live() && (!block || b.target->is_inside(block, true))) {
    if (contains_position(b) || b.target->advance_position_into(b)) return b;
    bookmark back = b;
    char16_t passed = 0;
    if (!b.target->previous_position(back, passed) || back.same_as(b) || !back.is_valid()) return b;
    if (block && !back.target->is_inside(block, true)) return b;
    b = back;
  }
  return b;
}

}  // namespace html::tflow
