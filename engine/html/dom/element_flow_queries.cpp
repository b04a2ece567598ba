// Geometric questions that line layout and caret placement ask an element: where its first
// and last lines lie, its extents as an inline box, the shift of sub- and superscripts, a float
// that leads its content, and its offset from the element that roots its window. Text blocks
// answer several of them from their lines.
#include <algorithm>

#include "gool/font.h"
#include "html/behaviors/ctl.h"
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/layout/text_flow.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {
namespace {

// These numbers are compared directly with the integer kept in the style's vertical_align, so
// their order must stay in step with the values stored there.
enum flow_valign : int32_t {
  flow_va_auto = 0, flow_va_top, flow_va_middle, flow_va_bottom, flow_va_sub, flow_va_super, flow_va_baseline,
  flow_va_text_top, flow_va_text_bottom, flow_va_text_middle,
};

// A missing style or an unset value counts as baseline. A stored 0 comes back as flow_va_auto,
// which inline_box_metrics handles like baseline.
int32_t flow_vertical_align(const style* s) { return s && int_is_set(s->vertical_align) ? s->vertical_align : flow_va_baseline; }

// A clipping box offers no line to its surroundings: first_line_y and last_line_metrics both
// return false for it before looking at any content.
bool flow_overflow_clips(const style* s) { return s && int_is_set(s->overflow_y) && s->overflow_y > 0; }

// Takes part in normal flow: displayed, not collapsed, not out of flow and not a popup root.
bool flow_in_normal_flow(view* v, element* c) {
  const style* s = c->get_style(v);
  if (!s || !int_is_set(s->display) || s->display == style::display_none) return false;
  if (s->visibility == style::collapse || s->visibility == style::visibility_none) return false;
  return !c->is_out_of_flow(v) && !c->is_popup_root();
}

// Without a view, style or font the result is 0, so a superscript measured that way still moves by
// the constant -1 in get_vertical_align_offset.
int flow_x_height(view* v, const style* s) {
  if (!v || !s) return 0;
  tool::handle<gool::font> f = v->get_font(s);
  if (!f) return 0;
  int ascent = 0, descent = 0, x_height = 0;
  f->metrics(ascent, descent, x_height, f->size);
  return x_height;
}

}  // namespace

bool element::is_atomic_inline(view* v) const {
  // These tags are atomic whatever their style, and the view is not consulted for them.
  switch (tag_id()) {
    case tag::id_br:
    case tag::id_button:
    case tag::id_select:
    case tag::id_hr:
    case tag::id_img:
    case tag::id_iframe:
    case tag::id_frame:
    case tag::id_picture:
    case tag::id_icon: return true;
    default: break;
  }
  // Elsewhere only editable content keeps boxes whole, so an editor never splits them.
  const element* p = parent();
  // The state is read from the parent, not from the element itself.
  if (!p || !p->has_state(state::content_editable)) return false;
  const style* s = const_cast<element*>(this)->get_style(v);
  if (s && (s->display == style::display_inline_block || s->display == style::display_inline_table) && s->visibility != style::visibility_none)
    return true;
  return behaviors && behaviors->is_atomic(this);
}

// A plain inline element answers false here; inline-block, inline-table, floated and out-of-flow
// elements answer true.
bool element::is_inline_level(view* v) {
  int32_t d = get_style(v)->display;
  return d == style::display_inline_block || d == style::display_inline_table || get_float_side(v) != 0 || is_out_of_flow(v);
}

bool element::is_non_block_display(view* v) {
  int32_t d = get_style(v)->display;
  return d == style::display_inline || d == style::display_inline_block || d == style::display_inline_table;
}

bool element::is_non_inline_box(view* v) {
  const style* s = get_style(v);
  // Inline-block and inline-table pass this test as well. A plain inline element can still answer
  // true below, when it is floated or out of flow.
  if (int_is_set(s->display) && s->display != style::display_none && s->display != style::display_inline &&
      s->visibility != style::visibility_none)
    return true;
  return get_float_side(v) != 0 || is_out_of_flow(v);
}

// Adds to y instead of setting it, so the caller must initialise it; on false y is left as it was.
bool element::first_line_y(view* v, int& y) {
  if (flow_overflow_clips(get_style(v))) return false;
  if (const tflow::text_flow* f = tflow::text_flow::of(this)) {
    // A text block without lines ends the search here; its children are not tried.
    if (f->lines.is_empty()) return false;
    y += f->lines[0].top - f->content_offset_y;
    return true;
  }
  return first_line_child(v, y);
}

bool element::first_line_child(view* v, int& y) {
  return visit_layout_children([&](element* c) {
    // A child without a layout record (past the layout depth limit) has no lines.
    if (!c->has_layout_data() || !flow_in_normal_flow(v, c)) return false;
    // The child counts from its own zero, so that its offset is added once: a line at 5 in a child
    // at 20 adds 25 to y.
    int child_y = 0;
    if (!c->first_line_y(v, child_y)) return false;
    y += child_y + c->get_offset_position(v).y;
    return true;
  });
}

// Sets its outputs, unlike first_line_y. Here y is the top of the line, baseline is measured from
// that top, and below starts as the full line height, so callers subtract the baseline to get the
// part beneath it.
bool element::last_line_metrics(view* v, int& y, int& below, int& baseline) {
  const style* s = get_style(v);
  if (flow_overflow_clips(s)) return false;
  // A line break has no lines of its own, so its font stands in: ascent 12 and descent 4 give
  // below 16 and baseline 12. Without a font all three are 0, and the answer is still true.
  if (is_br()) {
    tool::handle<gool::font> f = v ? v->get_font(s) : tool::handle<gool::font>();
    int ascent = 0, descent = 0, x_height = 0;
    if (f) f->metrics(ascent, descent, x_height, f->size);
    y = 0;
    below = ascent + descent;
    baseline = ascent;
    return true;
  }
  // Layout has to come before the text flow is read, because the lines are taken from it.
  if (!is_laid_out()) ensure_layout(v);
  if (const tflow::text_flow* f = tflow::text_flow::of(this)) {
    if (f->lines.is_empty()) return false;
    const tflow::text_line& l = f->lines.last();
    y = l.top - f->content_offset_y;
    below = l.height;
    baseline = l.baseline;
    return true;
  }
  return last_line_child(v, y, below, baseline);
}

bool element::last_line_child(view* v, int& y, int& below, int& baseline) {
  element_list list;
  collect_children_with_generated(list);
  // Runs backwards, generated boxes included, until a child in normal flow yields a line. Each
  // child is laid out before its layout record is tested.
  for (size_t i = list.length(); i-- > 0;) {
    element* c = list[i].ptr();
    if (!c->is_laid_out()) c->ensure_layout(v);
    if (!c->has_layout_data() || !flow_in_normal_flow(v, c)) continue;
    int cy = 0, cbelow = 0, cbase = 0;
    if (!c->last_line_metrics(v, cy, cbelow, cbase)) continue;
    // Only y moves into this element's coordinates; the baseline is relative to the line's top and
    // stays the same.
    y = cy + c->get_offset_position(v).y;
    below = cbelow + c->outer_extents().bottom;
    baseline = cbase;
    return true;
  }
  return false;
}

// Baseline-like alignments fill above and below, and height only for a non-inline box with a line.
// The other known alignments fill height alone and leave above and below at 0.
void element::inline_box_metrics(view* v, int& above, int& below, int& height) {
  above = below = height = 0;
  int32_t va = flow_vertical_align(get_style(v));
  switch (va) {
    case flow_va_auto:
    case flow_va_sub:
    case flow_va_super:
    case flow_va_baseline: {
      extents outer = outer_extents();
      int y = 0, line_below = 0, baseline = 0;
      if (last_line_metrics(v, y, line_below, baseline)) {
        // With baseline 12, line top 20, line height 16 and outer extents of 3, above is 35 and
        // below is 7.
        above = baseline + outer.top + y;
        below = std::max(line_below - baseline, 0) + outer.bottom;
        if (is_non_inline_box(v)) {
          height = resolve_height(v, true) + outer.bottom + outer.top;
          // Height beyond what the last line accounts for goes above, which keeps the baseline in
          // place: for height 50 and below 7, above grows from 35 to 43.
          if (above + below < height) above = height - below;
        }
      } else {
        // Without a line the box stands on the baseline: its height, box edges and top margin
        // count above, and only the bottom margin counts below.
        const int32_t* m = has_layout_data() ? layout->margins : nullptr;
        above = (m ? m[1] : 0) + resolve_height(v, true) + get_vertical_box_edges(v);
        below = m ? m[3] : 0;
      }
      break;
    }
    case flow_va_top:
    case flow_va_middle:
    case flow_va_bottom:
    case flow_va_text_top:
    case flow_va_text_bottom:
    case flow_va_text_middle: height = resolve_height(v, true) + get_vertical_edges(v); break;
    default: break;
  }
}

// Positive shifts go down. With an own x-height of 6 and a parent's of 8, a subscript adds 3 and a
// superscript adds 3 - 8 - 1 = -6.
int element::get_vertical_align_offset(view* v, element* container) {
  // Up the parents while each level is itself a sub- or superscript.
  int total = 0;
  for (element* e = this; e && e->parent();) {
    int32_t va = flow_vertical_align(e->get_style(v));
    if (va != flow_va_sub && va != flow_va_super) break;
    element* p = e->parent();
    int own = flow_x_height(v, e->get_style(v));
    total += va == flow_va_sub ? own / 2 : own / 2 - flow_x_height(v, p->get_style(v)) - 1;
    // Tested after adding, so the level directly inside the container still counts.
    if (p == container) break;
    e = p;
  }
  return total;
}

bool element::place_leading_float(view* v, element* block) {
  if (!block) return false;
  // Down the chain of first child elements, without recursion, to the first float.
  for (element* e = this; e;) {
    e->get_style(v);
    // The parent's content size is the base for the float's used width and height; it is zero
    // without a layout record.
    gool::size noted = e->has_layout_data() ? gool::size{e->layout->content_width, e->layout->content_height} : gool::size{};
    element* first = e->nth_element_child(0);
    if (!first) break;
    // Side 0 means not floated, and the search goes on inside that child. Later siblings are not
    // examined.
    int side = first->get_float_side(v);
    if (side == 0) {
      e = first;
      continue;
    }
    first->layout_for_width(v, first->used_width(v, noted.width));
    first->layout_for_height(v, first->used_height(v, noted));
    if (v) v->place_float(first, 0, e, side);
    break;
  }
  return false;
}

iwindow* element::window_of(view* v) { return v ? v->find_popup(this) : nullptr; }

iwindow* element::find_own_popup(view* v) const { return v ? v->find_popup(const_cast<element*>(this)) : nullptr; }

// A document nested under a connected parent is looked up like any element. Otherwise its linked
// view is itself the window, even when v is null.
iwindow* document::window_of(view* v) {
  if (parent() && parent()->is_connected()) return element::window_of(v);
  if (view* own = view_link.ptr()) return own;
  return element::window_of(v);
}

// The nearest layout ancestor with a window, starting at the element itself, is the root. An
// element at y 140 under a root at 100 gives 40. When none is found the result is 0 and out is not
// written.
int element::window_offset(view* v, gool::point& out) {
  for (element* e = this; e; e = e->get_layout_parent()) {
    if (!e->window_of(v)) continue;
    gool::point mine = get_position_in_view(v), root = e->get_position_in_view(v);
    out = {mine.x - root.x, mine.y - root.y};
    // The window places its content without a vertical shift of its own.
    return out.y;
  }
  return 0;
}

}  // namespace html
