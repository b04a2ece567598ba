// The boxes of plain inline elements in a paragraph. An element's start margin, border and
// padding (its left ones, the right ones for a right-to-left element) take room before its
// first glyph in reading order, and the end ones after its last: both are added to those
// glyphs' natural advances, and each glyph is drawn beside its share, so lines, widths and hit
// tests count the room as they count the glyphs. The runs are walked once in text order; the
// chain of inline elements of each run, compared with the previous run's, says which boxes open
// and close there.
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "html/css/pixels.h"
#include "html/dom/element.h"
#include "html/layout/text_collect.h"
#include "html/layout/text_flow.h"
#include "html/style/style.h"

namespace html::tflow {

namespace {

enum box_side { side_left = 0, side_right = 2 };

float inline_length(view* v, element* e, const length& l) {
  if (l.is_undefined() || l.is_keyword(length::kw_auto)) return 0;
  pixels px(v, e);
  px.value = l;
  return px.width();
}

// Margin, then border and padding, at the element's start (or end) in its direction; none of
// them below 0.
void inline_side_edges(view* v, element* e, bool start, float& margin, float& inner) {
  const style* s = e->get_style(v);
  int side = (s->direction == 1) == start ? side_right : side_left;
  margin = std::max(0.0f, inline_length(v, e, s->margin[side]));
  float border = s->side_has_border(side) ? inline_length(v, e, s->used_border_width(side)) : 0;
  inner = std::max(0.0f, border) + std::max(0.0f, inline_length(v, e, s->padding[side]));
}

// The inline elements open at a point of the text, outermost first, each an ancestor of the
// next. A paragraph's few outer ones are found by a search; deeper ones through a map, so that
// a walk through thousands of nested elements stays linear without making most paragraphs, a
// level or two deep, build one.
class open_elements {
public:
  static constexpr size_t npos = SIZE_MAX;
  size_t size() const { return elements_.size(); }
  element* back() const { return elements_.back(); }
  size_t position_of(element* e) const {
    const size_t searched = std::min(elements_.size(), outer);
    for (size_t i = 0; i < searched; ++i)
      if (elements_[i] == e) return i;
    if (auto it = deep_.find(e); it != deep_.end()) return it->second;
    return npos;
  }
  void push(element* e) {
    if (elements_.size() >= outer) deep_[e] = elements_.size();
    elements_.push_back(e);
  }
  void pop() {
    if (elements_.size() > outer) deep_.erase(elements_.back());
    elements_.pop_back();
  }

private:
  static constexpr size_t outer = 8;
  std::vector<element*> elements_;
  std::unordered_map<element*, size_t> deep_;
};

// The plain inline elements around the run, outermost first, up to the block. A run of the
// block's own text has none: the inline elements around the block itself lie outside its lines.
// The walk up ends at the first element open before the run, whose own chain is already there,
// so nested runs walk each level once. `added` gets the elements below that one, outermost
// first; returns how many open elements the run's chain keeps.
size_t inline_chain(view* v, element* block, const text_run& r, const open_elements& open, std::vector<element*>& added) {
  added.clear();
  element* e = r.element();
  if (e == block) return 0;
  if (e && !is_inline_flow(v, e)) e = e->parent();
  size_t kept = 0;
  for (; e && e != block && is_inline_flow(v, e); e = e->parent()) {
    if (size_t at = open.position_of(e); at != open_elements::npos) {
      kept = at + 1;
      break;
    }
    added.push_back(e);
  }
  std::reverse(added.begin(), added.end());
  return kept;
}

// Whether the element draws a box of its own: it has a border, or horizontal padding its
// background covers. Other inline elements paint only their text's background.
bool paints_inline_box(view* v, element* e) {
  const style* s = e->get_style(v);
  for (int side = 0; side < 4; ++side)
    if (s->side_has_border(side)) return true;
  for (int side : {side_left, side_right})
    if (inline_length(v, e, s->padding[side]) > 0) return true;
  return false;
}

// Whether a run may lie in a plain inline element or be an atomic one's placeholder: any run
// but the block's own text.
bool inline_run_may_take_edges(const text_run& r, element* block) {
  return r.glyph_count > 0 && r.node && r.element() != block;
}

// Room before or after a glyph in reading order widens its advance. A glyph stands at the start
// of its advance left to right and at its end right to left (where the pen moves back over the
// advance first): room before a left-to-right glyph and after a right-to-left one moves it along.
void inline_room(tool::array<float>& advances, tool::array<glyph_offset>& offsets, uint32_t glyph, float room,
                 bool before, bool rtl) {
  if (glyph >= advances.length() || glyph >= offsets.length()) return;
  advances[glyph] += room;
  if (before != rtl) offsets[glyph].advance_offset += before ? room : -room;
}

}  // namespace

void text_flow::apply_inline_edges(view* v, element* block) {
  forget_known_segments();
  inline_boxes.clear();
  // Most paragraphs are the block's own text alone: no box opens, no placeholder.
  if (std::none_of(runs.begin(), runs.end(), [&](const text_run& r) { return inline_run_may_take_edges(r, block); })) return;
  open_elements open;
  std::vector<element*> added;
  // Per open element: its box's index, or -1 when it paints no box of its own.
  std::vector<int64_t> open_boxes;
  uint32_t last_glyph = 0;
  bool last_rtl = false;
  auto close_to = [&](size_t depth) {
    // Innermost first: the room of each one that closes lies outside those closed before it.
    std::vector<int64_t> closed;
    while (open.size() > depth) {
      float margin = 0, inner = 0;
      inline_side_edges(v, open.back(), false, margin, inner);
      inline_room(natural_advances, glyph_offsets, last_glyph, margin + inner, false, last_rtl);
      for (int64_t c : closed) inline_boxes[size_t(c)].end_inset += margin + inner;
      if (int64_t index = open_boxes.back(); index >= 0) {
        inline_boxes[size_t(index)].end_glyph = last_glyph + 1;
        inline_boxes[size_t(index)].end_inset = margin;
        closed.push_back(index);
      }
      open.pop();
      open_boxes.pop_back();
    }
  };
  for (const text_run& r : runs) {
    if (r.glyph_count <= 0 || !r.node) continue;
    // An atomic element's placeholder keeps only the room of the boxes around it: the line
    // measures the element itself when it takes it.
    if (r.node->is_element() && r.length == 1 && text[r.start] == 0 && r.first_glyph < natural_advances.length())
      natural_advances[r.first_glyph] = 0;
    close_to(inline_chain(v, block, r, open, added));
    float before = 0;
    for (element* e : added) {
      float margin = 0, inner = 0;
      inline_side_edges(v, e, true, margin, inner);
      open.push(e);
      open_boxes.push_back(paints_inline_box(v, e) ? int64_t(inline_boxes.length()) : -1);
      if (open_boxes.back() >= 0) {
        inline_box box;
        box.e = e;
        box.first_glyph = r.first_glyph;
        box.end_glyph = r.first_glyph + 1;
        box.start_inset = before + margin;
        inline_boxes.push(box);
      }
      before += margin + inner;
    }
    if (before > 0) inline_room(natural_advances, glyph_offsets, r.first_glyph, before, true, r.is_rtl());
    last_glyph = r.first_glyph + uint32_t(r.glyph_count) - 1;
    last_rtl = r.is_rtl();
  }
  close_to(0);
}

}  // namespace html::tflow
