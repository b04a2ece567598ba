// Vertical margin collapsing between neighbouring in-flow children, through a parent's top or
// bottom edge when nothing separates them, with "auto" margins and the container's row spacing.
// Chains through first and last children are walked in a loop, never by recursion.
#include <algorithm>

#include "html/dom/element.h"
#include "html/layout/anonymous_block.h"
#include "html/layout/layout_data.h"
#include "html/layout/layout_kind.h"
#include "html/layout/layout_length.h"
#include "html/layout/layout_pixels.h"
#include "html/layout/style_pass_cache.h"
#include "html/markup/tags.h"
#include "html/style/style.h"

namespace html {

namespace {

constexpr int margin_chain_limit = 64;

// The largest positive and the most negative margin of a collapse; the result is their sum.
struct collapse_sum {
  int32_t positive = 0, negative = 0;
  void add(int32_t m) {
    if (m > 0) positive = std::max(positive, m);
    else negative = std::min(negative, m);
  }
  int32_t value() const { return positive + negative; }
};

bool margin_unset_or_zero(int32_t v) { return v == style::unset || v == 0; }

int32_t margin_flow(const style* s) { return s->flow; }

// Whether a side of a style separates, shared by the elements with that style within a pass.
thread_local style_pass_cache<bool> margin_closed_sides;

// A side that separates: a border with a width, or a padding given with a value.
bool margin_side_closed(view* v, element* e, const style* s, int side) {
  const bool shareable = element_shares_style_figures(e, s, true);
  if (shareable)
    if (const bool* kept = margin_closed_sides.find(v, s, uint32_t(side), [](bool) { return true; })) return *kept;
  int32_t bs = s->border_style[side];
  bool border = int_is_set(bs) && !int_is_inherit(bs) && bs != 0 &&
                !(s->border_width[side].unit() != length::undefined && !s->border_width[side].is_keyword(length::kw_medium) &&
                  layout_pixels(v, e, s->border_width[side], {}, false) == 0);
  bool padding = !s->padding[side].is_undefined() && layout_pixels(v, e, s->padding[side], {}, false) != 0;
  if (shareable && unreferenced_length_rests_on_style(s->border_width[side]) && unreferenced_length_rests_on_style(s->padding[side]))
    margin_closed_sides.keep(v, s, uint32_t(side), border || padding);
  return border || padding;
}

bool margin_edge_open(view* v, element* e, int side) {
  const style* s = e->get_style(v);
  if ((int_is_set(s->overflow_y) && s->overflow_y > 0) || e->get_float_side(v) != 0) return false;
  if (s->display != style::display_block && s->display != style::display_list_item) return false;
  if (margin_side_closed(v, e, s, side) || s->margin[side].unit() == length::flex) return false;
  if (!(s->position == style::unset || s->position == style::position_static)) return false;
  if (!margin_unset_or_zero(s->clear) || !margin_unset_or_zero(margin_flow(s))) return false;
  element* p = e->parent();
  return p && margin_unset_or_zero(margin_flow(p->get_style(v)));
}

bool margin_passes(view* v, element* c, int side) {
  const style* s = c->get_style(v);
  if ((int_is_set(s->overflow_y) && s->overflow_y > 0) || c->get_float_side(v) != 0) return false;
  if (margin_side_closed(v, c, s, side)) return false;
  if (!(s->position == style::unset || s->position == style::position_static)) return false;
  if (!margin_unset_or_zero(s->clear)) return false;
  return s->flow == style::unset || s->flow == kind_text;
}

int32_t margin_weight(const length& l) { return l.unit() == length::flex ? std::max(0, l.stored()) : 0; }

// The first (last) layout child, built on the way.
element* margin_end_child(view* v, element* e, bool first) {
  if (!e->has_layout_data() || !e->layout->is_of_type(block_layout_data::block_type_id())) return nullptr;
  const element_list& list = static_cast<block_layout_data&>(*e->layout).layout_children;
  for (size_t n = 0; n < list.length(); ++n) {
    element* c = list[first ? n : list.length() - 1 - n].ptr();
    if (c->get_style(v)->is_display_none() && !is_anonymous_block(c)) continue;
    return c;
  }
  return nullptr;
}

std::pair<int32_t, int32_t> margin_chain(view* v, element* e, int side) {
  bool top = side == style::side_top;
  const style* s = e->get_style(v);
  std::pair<int32_t, int32_t> out{e->has_layout_data() ? e->layout->margins[side] : 0, margin_weight(s->margin[side])};
  collapse_sum sum;
  sum.add(out.first);
  bool collapsed = false;
  // Margins collapse through at most margin_chain_limit nested edges, so that asking every
  // level of a deep chain stays linear.
  int steps = 0;
  // The body's chain goes on into its first or last child: that child's margin collapses through
  // the body's edge (the gap inside the body is unset), so only the chain can carry it.
  for (element* at = e; !at->is_document() && steps < margin_chain_limit; ++steps) {
    element* c = margin_end_child(v, at, top);
    if (!c || !margin_edge_open(v, at, side) || !margin_passes(v, c, side)) break;
    const style* cs = c->get_style(v);
    if (!margin_unset_or_zero(margin_flow(at->get_style(v))) || !margin_unset_or_zero(cs->clear)) break;
    c->ensure_layout(v);
    if (!c->has_layout_data()) break;
    c->resolve_vertical_edges(v, {});
    sum.add(c->layout->margins[side]);
    collapsed = true;
    at = c;
  }
  if (collapsed) out.first = sum.value();
  return out;
}

}  // namespace

bool element::top_edge_open(view* v, element* e) { return margin_edge_open(v, e, style::side_top); }
bool element::bottom_edge_open(view* v, element* e) { return margin_edge_open(v, e, style::side_bottom); }
bool element::top_margin_passes(view* v, element* c) { return margin_passes(v, c, style::side_top); }
bool element::bottom_margin_passes(view* v, element* c) { return margin_passes(v, c, style::side_bottom); }

std::pair<int32_t, int32_t> element::top_margin_chain(view* v, element* e) { return margin_chain(v, e, style::side_top); }

std::pair<int32_t, int32_t> element::bottom_margin_chain(view* v, element* e) {
  return margin_chain(v, e, style::side_bottom);
}

element::collapsed_gap element::collapsed_margin(view* v, element* container, element* previous, element* next) {
  collapsed_gap gap{INT32_MIN, INT32_MIN, 0};
  if (!previous && !next) return gap;
  std::pair<int32_t, int32_t> c = previous ? bottom_margin_chain(v, previous) : std::pair<int32_t, int32_t>{0, 0};
  std::pair<int32_t, int32_t> a = next ? top_margin_chain(v, next) : std::pair<int32_t, int32_t>{0, 0};
  gap.weight = std::max(c.second, a.second);
  collapse_sum sum;
  sum.add(a.first);
  sum.add(c.first);
  gap.value = sum.value();
  if (gap.weight == 0) {
    if (!previous && gap.value > 0 && top_edge_open(v, container) && top_margin_passes(v, next))
      return {INT32_MIN, INT32_MIN, 0};
    if (!next && gap.value > 0 && bottom_edge_open(v, container) && bottom_margin_passes(v, previous))
      return {INT32_MIN, INT32_MIN, 0};
    if (previous && next) {
      // An "auto" margin between two blocks stands for 12pt.
      const length auto_gap = length::from_int(12, length::pt);
      if (next->get_style(v)->margin[style::side_top].is_keyword(length::kw_auto))
        sum.add(layout_pixels(v, next, auto_gap, {}, false));
      if (previous->get_style(v)->margin[style::side_bottom].is_keyword(length::kw_auto))
        sum.add(layout_pixels(v, previous, auto_gap, {}, false));
      gap.value = sum.value();
    }
  }
  if (previous && next) {
    const length& spacing = container->get_style(v)->border_spacing_y;
    if (!spacing.is_undefined()) {
      if (spacing.unit() == length::flex) {
        gap.weight = std::max(gap.weight, margin_weight(spacing));
      } else {
        sum.add(layout_pixels(v, container, spacing, {}, false));
        gap.value = sum.value();
      }
    }
  }
  return gap;
}

}  // namespace html
