// Placement of positioned elements: relative ones shifted from their place in the flow,
// absolute and fixed ones sized and placed against their offset parent's padding box by their
// offsets, with flexible ("*") offsets, edges and sizes sharing the box; the result is given in
// the coordinates of the root the element is registered with.
#include <algorithm>

#include "html/dom/element.h"
#include "html/layout/flex_list.h"
#include "html/layout/layout_data.h"
#include "html/layout/layout_length.h"
#include "html/layout/layout_pixels.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

namespace {

// A flexible length counts as given, so the absolute branches below test placed_flex first and
// reach the plain offset cases only when nothing on the axis is flexible.
bool placed_given(const length& l) { return !l.is_undefined() && !l.is_keyword(length::kw_auto); }
bool placed_flex(const length& l) { return l.unit() == length::flex; }
// A negative weight counts as 0, as does a length that is not flexible.
int32_t placed_weight(const length& l) { return placed_flex(l) ? std::max(0, l.stored()) : 0; }

// One axis of an absolutely placed box: its start offset, end offset and size lengths, the
// containing box's start and end, and the outer edges before and after the box.
struct placed_axis {
  const length& start;
  const length& end;
  const length& size;
  const length& border_start;
  const length& border_end;
  const length& padding_start;
  const length& padding_end;
  int32_t box_start, box_end;
  int32_t outer_start, outer_end;
  bool horizontal;
};

// The flexible path: offsets, outer edges and size share the containing box by their weights.
// False, with nothing written, when no weight is set.
bool placed_share(view* v, element* e, const placed_axis& a, int32_t minimum, int32_t maximum, int32_t size_weight,
                  int box_mode, int32_t& coord, int32_t& size) {
  layout_data& d = *e->layout;
  // The edge arrays run left, top, right, bottom, so first and first + 2 are the two sides of this
  // axis.
  int first = a.horizontal ? 0 : 1;
  gool::size base{std::abs(a.box_end - a.box_start), std::abs(a.box_end - a.box_start)};
  // Auto and flexible offsets start from 0 pixels; a flexible one grows only by its weight.
  auto px = [&](const length& l) { return placed_given(l) && !placed_flex(l) ? layout_pixels(v, e, l, base, a.horizontal) : 0; };
  flex_list list(7);
  // The append order is the order along the axis, and the result_at indexes below rely on it: 0
  // and 6 are the offsets, 1 and 5 the borders, 2 and 4 the paddings, 3 the size.
  list.append(px(a.start), flex_list::no_limit, placed_weight(a.start));
  list.append(d.borders[first], flex_list::no_limit, placed_weight(a.border_start));
  list.append(d.paddings[first], flex_list::no_limit, box_mode == 0 ? placed_weight(a.padding_start) : 0);
  list.append(minimum, maximum == INT32_MIN ? flex_list::no_limit : maximum, size_weight);
  list.append(d.paddings[first + 2], flex_list::no_limit, box_mode == 0 ? placed_weight(a.padding_end) : 0);
  list.append(d.borders[first + 2], flex_list::no_limit, placed_weight(a.border_end));
  list.append(px(a.end), flex_list::no_limit, placed_weight(a.end));
  if (list.total_weight == 0) return false;
  list.distribute(std::abs(a.box_end - a.box_start), true);
  // Borders are stored in 16 bits, so a large share is capped instead of wrapping: 40000 becomes
  // 32767.
  d.borders[first] = int16_t(std::clamp(list.result_at(1), 0, int32_t(INT16_MAX)));
  d.paddings[first] = list.result_at(2);
  d.paddings[first + 2] = list.result_at(4);
  d.borders[first + 2] = int16_t(std::clamp(list.result_at(5), 0, int32_t(INT16_MAX)));
  // The coordinate is that of the content, past the offset, border and padding: 10, 2 and 5 give
  // 17.
  coord = clamp_layout_length(int64_t(list.result_at(0)) + list.result_at(1) + list.result_at(2));
  size = list.result_at(3);
  return true;
}

// Adding in 64 bits and clamping once keeps a sum of large 32-bit values from overflowing on the
// way.
int32_t placed_sum(int64_t a, int64_t b = 0, int64_t c = 0, int64_t d = 0) { return clamp_layout_length(a + b + c + d); }

}  // namespace

// Sums the offsets less the scrolls of the layout parents strictly below the ancestor. The
// element's own offset is left out, so callers add it: one parent at (10, 20) scrolled down by 5
// gives (10, 15).
gool::point element::origin_in(view* v, element* ancestor) {
  int64_t x = 0, y = 0;
  for (element* p = get_layout_parent(); p && p != ancestor; p = p->get_layout_parent()) {
    gool::point at = p->get_offset_position(v), scroll = p->get_scroll_position(v);
    x += int64_t(at.x) - scroll.x;
    y += int64_t(at.y) - scroll.y;
  }
  return {clamp_layout_length(x), clamp_layout_length(y)};
}

// Unlike origin_in, this starts with the element's own offset and climbs containing blocks, not
// layout parents. It gives (0, 0) when the element is the ancestor itself.
gool::point element::offset_in(view* v, element* ancestor) {
  int64_t x = 0, y = 0;
  for (element* e = this; e && e != ancestor;) {
    gool::point at = e->get_offset_position(v);
    x += at.x;
    y += at.y;
    element* cb = e->get_containing_block(v);
    // The ancestor's own scroll is not taken off: its members are drawn from its scrolled content.
    if (!cb || cb == e || cb == ancestor) break;
    // The containing block's scroll moves what is inside it, so it comes off before the next turn
    // adds that block's own offset.
    gool::point scroll = cb->get_scroll_position(v);
    x -= scroll.x;
    y -= scroll.y;
    e = cb;
  }
  return {clamp_layout_length(x), clamp_layout_length(y)};
}

// Returns the content position in the owner's coordinates. A relative element is only shifted; any
// other is also laid out here, width before height. An element with no parent or no layout data
// gives (0, 0).
gool::point element::layout_positioned(view* v, element* owner) {
  if (!parent()) return {};
  ensure_layout(v);
  if (!has_layout_data()) return {};
  const style* s = get_style(v);
  element* op = get_offset_parent(v);
  // With no laid-out offset parent the box is empty at (0, 0), and end offsets count back from 0.
  gool::rect box = op && op->has_layout_data() ? op->get_viewport_rect(v) : gool::rect{};
  if (op && op->has_layout_data()) {
    const layout_data& od = *op->layout;
    // The viewport rectangle grows by the paddings: 0 to 100 with paddings of 10 becomes -10 to
    // 110.
    box = {box.left - od.paddings[0], box.top - od.paddings[1], box.right + od.paddings[2], box.bottom + od.paddings[3]};
  }
  gool::point own = get_offset_position(v);
  if (s->position == style::relative) {
    gool::point o = origin_in(v, owner);
    gool::size base{box.width(), box.height()};
    int64_t x = int64_t(o.x) + layout ->x, y = int64_t(o.y) + layout->y;
    // When both sides are given, left wins over right and top over bottom: left 10 with right 30
    // moves the element by +10.
    if (placed_given(s->left)) x += layout_pixels(v, this, s->left, base, true);
    else if (placed_given(s->right)) x -= layout_pixels(v, this, s->right, base, true);
    if (placed_given(s->top)) y += layout_pixels(v, this, s->top, base, false);
    else if (placed_given(s->bottom)) y -= layout_pixels(v, this, s->bottom, base, false);
    return {clamp_layout_length(x), clamp_layout_length(y)};
  }
  element* lp = get_layout_parent();
  gool::size parent_size = lp ? lp->get_size() : gool::size{box.width(), box.height()};
  // This width is the floor when just one side offset is given, and the first choice when neither
  // is.
  int32_t w0 = in_flow_width(v, parent_size, INT32_MIN);
  // The static position, in the offset parent's frame so that the offset parent's own offset
  // in the owner is added once.
  gool::point static_origin = origin_in(v, op);
  int32_t sx = placed_sum(static_origin.x, own.x), sy = placed_sum(static_origin.y, own.y);
  layout_data& d = *layout;
  // Each sum is the distance from an outer margin edge to the content, since the positions
  // computed below are those of the content.
  int32_t L = placed_sum(d.borders[0], d.margins[0], d.paddings[0]), R = placed_sum(d.borders[2], d.margins[2], d.paddings[2]);
  int32_t T = placed_sum(d.borders[1], d.margins[1], d.paddings[1]), B = placed_sum(d.borders[3], d.margins[3], d.paddings[3]);
  gool::size base{box.width(), box.height()};
  auto px = [&](const length& l, bool horizontal) { return layout_pixels(v, this, l, base, horizontal); };

  // Horizontal.
  placed_axis h{s->left, s->right, s->width, s->border_width[0], s->border_width[2], s->padding[0], s->padding[2],
                box.left, box.right, L, R, true};
  int32_t x = 0, width = 0;
  bool left = placed_given(s->left), right = placed_given(s->right);
  bool shared = false;
  if (placed_flex(s->left) || placed_flex(s->right) || placed_flex(s->width)) {
    bool open = !placed_given(s->width) || (placed_flex(s->width) && s->width.stored() > 0);
    int32_t declared = INT32_MIN;
    declared_width(declared, v, 0);
    // An unset or auto width joins the sharing with weight 100, while a fixed one has weight 0.
    int32_t weight = placed_flex(s->width) ? placed_weight(s->width) : (!placed_given(s->width) ? 100 : 0);
    shared = placed_share(v, this, h, open ? constrained_width(v, 0) : w0, declared, weight, s->box_mode(0), x, width);
    if (!shared) {
      width = used_width(v, 0);
      x = !left || !right ? sx : 0;
    }
  } else if (left && !right) {
    x = placed_sum(box.left, L, px(s->left, true));
    width = std::max(w0, get_width_value(v));
  } else if (right && !left) {
    width = std::max(w0, get_width_value(v));
    // Counted back from the right edge, so the width must be known first: edge 200, R 10, offset
    // 20 and width 50 give 120.
    x = clamp_layout_length(int64_t(box.right) - R - px(s->right, true) - width);
  } else if (left && right) {
    x = placed_sum(box.left, L, px(s->left, true));
    // The width is what remains, and x already holds L: a box of 0 to 200 with L and R 10 and both
    // offsets 20 gives x 30 and width 140. Large offsets can make it negative, hence the floor of
    // 0 below.
    width = clamp_layout_length(int64_t(box.right) - px(s->right, true) - R - x);
  } else {
    x = sx;
    width = w0 ? w0 : get_width_value(v);
  }
  // The horizontal pass runs before any height is asked for, so the vertical part works with the
  // final width.
  layout_width(v, std::max(0, width));

  // Vertical.
  placed_axis vert{s->top, s->bottom, s->height, s->border_width[1], s->border_width[3], s->padding[1], s->padding[3],
                   box.top, box.bottom, T, B, false};
  int32_t y = 0, height = 0;
  bool top = placed_given(s->top), bottom = placed_given(s->bottom);
  if (placed_flex(s->top) || placed_flex(s->bottom) || placed_flex(s->height)) {
    int32_t declared = INT32_MIN;
    declared_height(declared, v, {});
    // Unlike width, an auto height gets no weight of its own and enters with its resolved height
    // as the minimum.
    if (!placed_share(v, this, vert, resolve_axis(v, 1, true), declared, placed_weight(s->height), s->box_mode(1), y, height)) {
      height = used_height(v, {});
      y = !top || !bottom ? sy : 0;
    }
  } else if (top && !bottom) {
    y = placed_sum(box.top, T, px(s->top, false));
    height = used_height(v, {});
  } else if (bottom && !top) {
    height = used_height(v, {});
    y = clamp_layout_length(int64_t(box.bottom) - B - px(s->bottom, false) - height);
  } else if (top && bottom) {
    y = placed_sum(box.top, T, px(s->top, false));
    // A stretched height never drops below the resolved one: 40 left between the offsets against a
    // resolved 60 gives 60.
    height = std::max(clamp_layout_length(int64_t(box.bottom) - px(s->bottom, false) - B - y), resolve_axis(v, 1, true));
  } else {
    y = sy;
    height = used_height(v, {});
  }
  layout_height(v, std::max(0, height));
  // x and y are in the offset parent's frame so far; this carries them into the owner's, and adds
  // nothing when the two are the same.
  gool::point offset = op ? op->offset_in(v, owner) : gool::point{};
  if (op == owner) offset = {};
  return {placed_sum(x, offset.x), placed_sum(y, offset.y)};
}

void element::layout_positioned_children(view* v) {
  // The registry calls layout_positioned back for its displayed members and stores each result,
  // repeating the pass, up to four times, while the list keeps changing.
  if (has_layout_data() && layout->positioned && !layout->positioned->is_empty()) layout->positioned->update_positions(v);
}

}  // namespace html
