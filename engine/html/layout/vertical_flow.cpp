// Vertical flow: one flexible-length list over the element's inner top edges, each child's gap,
// top border and padding, height, bottom padding and border, the last gap and the inner bottom
// edges; the free space left over aligns the children by the content's vertical alignment.
#include "html/layout/vertical_flow.h"

#include <algorithm>

#include "html/dom/element_class.h"
#include "html/layout/flex_list.h"
#include "html/layout/anonymous_block.h"
#include "html/layout/layout_data.h"
#include "html/layout/layout_length.h"
#include "html/style/style.h"

namespace html {

namespace {

// A length in another unit weighs 0, and a negative stored flex is raised to 0, so the list never
// receives a negative weight from here.
int32_t vflow_weight(const length& l) { return l.unit() == length::flex ? std::max(0, l.stored()) : 0; }

// A child the flow places: displayed, not collapsed, in flow and not a popup.
bool vflow_places(view* v, element* c) {
  if (!c->has_layout_data()) return false;
  const style* s = c->get_style(v);
  // An anonymous block is excused from the display test only; the visibility and flow tests below
  // still apply to it.
  if (!is_anonymous_block(c) && (s->is_display_none() || int_is_inherit(s->display))) return false;
  if (s->visibility == style::collapse || s->visibility == style::visibility_none) return false;
  return !c->is_out_of_flow(v) && !c->is_popup_root();
}

// An edge as an entry: its resolved pixels, flexible when its length is "*" and it lies on the
// side of the declared size the entry stands for.
void vflow_edge(flex_list& list, int32_t px, const length& l, bool counts) {
  list.append(px, flex_list::no_limit, counts ? vflow_weight(l) : 0);
}

void vflow_gap(flex_list& list, const element::collapsed_gap& g) {
  // INT32_MIN marks a gap without a value and must become 0 before it enters the list, or it would
  // count as a huge negative length.
  int32_t value = g.value == INT32_MIN ? 0 : g.value;
  list.append(value, g.bound == INT32_MIN || g.bound == 0 ? flex_list::no_limit : g.bound, g.weight);
}

}  // namespace

// Works in two passes: the first appends every edge, gap and height to the list in a fixed order,
// the second reads the shared-out results back by index. Both passes must agree on that order.
int layout_vertical_flow(element& e, view* v, int h) {
  if (!e.has_layout_data() || !e.layout->is_of_type(block_layout_data::block_type_id())) return 0;
  auto& d = static_cast<block_layout_data&>(*e.layout);
  const style* s = e.get_style(v);
  d.content_height = h;
  gool::rect r = e.get_viewport_rect(v);
  int32_t ch = std::abs(r.height()), cw = std::abs(r.width());
  if (d.layout_children.is_empty()) {
    d.settled_height = ch;
    return d.content_width;
  }
  // An unset content height means the measurement was dropped, so the children are placed again
  // even when the height has not changed.
  if (d.min_content_height != layout_data::unset && d.max_content_height != layout_data::unset && d.settled_height == ch &&
      d.laid_out_height == ch)
    return d.content_width;
  d.settled_width = cw;
  d.settled_height = d.laid_out_height = ch;
  const gool::size base{cw, ch};
  // The container flexes the edges inside its declared size, its children those outside theirs.
  // With mode 1 the container's padding may flex and its border not, while a child's border may
  // flex and its padding not.
  const bool inner_padding = s->box_mode(1) >= 1, inner_border = s->box_mode(1) == 2;
  // Six entries per child, plus two leading edges, the last gap and two closing edges: 3 children
  // need at most 23.
  flex_list list(int32_t(6 * d.layout_children.length() + 5));
  vflow_edge(list, d.inner_borders[1], s->border_width[1], inner_border);
  vflow_edge(list, d.inner_paddings[1], s->padding[1], inner_padding);
  element* previous = nullptr;
  tool::array<element*> placed;
  for (const element_handle& hold : d.layout_children) {
    element* c = hold.ptr();
    if (!vflow_places(v, c)) continue;
    const style* cs = c->get_style(v);
    c->resolve_vertical_edges(v, base);
    vflow_gap(list, element::collapsed_margin(v, &e, previous, c));
    const layout_data& cd = *c->layout;
    bool outer_padding = cs->box_mode(1) == 0, outer_border = cs->box_mode(1) < 2;
    vflow_edge(list, cd.borders[1], cs->border_width[1], outer_border);
    vflow_edge(list, cd.paddings[1], cs->padding[1], outer_padding);
    int32_t declared = INT32_MIN;
    c->declared_height(declared, v, base);
    // A "*" height starts from what used_height gives, the minimum content height or 0 depending
    // on overflow, before the minimum and maximum limits, and grows by its weight.
    list.append(c->used_height(v, base), declared == INT32_MIN || declared == 0 ? flex_list::no_limit : declared,
                vflow_weight(cs->height));
    // Measuring the declared height may have rebuilt the child's layout data.
    const layout_data& now = *c->layout;
    vflow_edge(list, now.paddings[3], cs->padding[3], outer_padding);
    vflow_edge(list, now.borders[3], cs->border_width[3], outer_border);
    // The second pass walks this array instead of filtering again, so each child stays matched
    // with its six entries.
    placed.push(c);
    previous = c;
  }
  if (previous) {
    vflow_gap(list, element::collapsed_margin(v, &e, previous, nullptr));
    vflow_edge(list, d.inner_paddings[3], s->padding[3], inner_padding);
    vflow_edge(list, d.inner_borders[3], s->border_width[3], inner_border);
  }
  int32_t used = list.distribute(ch, true);
  // Space counts as free only beyond the minimum content height: with a height of 100, 60 used and
  // a minimum of 80, at most 20 is left.
  int64_t f = std::min<int64_t>(list.free, int64_t(d.content_height) - std::max(used, layout_length_or_zero(d.min_content_height)));
  int32_t oy = s->overflow_y;
  // A negative remainder would move centred or bottom-aligned children above the top edge: -40
  // centred gives -20. Only visible, hidden, unset or inherited overflow keeps it.
  if (f < 0 && int_is_set(oy) && !int_is_inherit(oy) && oy != style::overflow_visible && oy != style::overflow_hidden) f = 0;
  int64_t o = 0;
  if (s->display != style::display_inline && s->display != style::display_inline_block) {
    int a = s->get_vertical_align(1);
    if (a == 2) o = f / 2;
    else if (a == 3) o = f;
  }
  d.inner_borders[1] = int16_t(std::clamp(list.result_at(0), 0, int32_t(INT16_MAX)));
  d.inner_paddings[1] = list.result_at(1);
  int64_t y = o + list.result_at(0) + list.result_at(1);
  // Entries 0 and 1 are the top edges. With two children the index goes 2, 8, 14, and 14 is then
  // the last gap, with the closing padding and border at 15 and 16.
  int32_t at = 2;
  for (element* c : placed) {
    layout_data& cd = *c->layout;
    cd.margins[1] = list.result_at(at);
    cd.borders[1] = int16_t(std::clamp(list.result_at(at + 1), 0, int32_t(INT16_MAX)));
    cd.paddings[1] = list.result_at(at + 2);
    y += int64_t(cd.margins[1]) + cd.borders[1] + cd.paddings[1];
    c->set_y(clamp_layout_length(y));
    // Runs before y advances, because the step below uses the content height the child ends up
    // with, not the share it was offered.
    c->layout_height(v, list.result_at(at + 3));
    cd.paddings[3] = list.result_at(at + 4);
    cd.borders[3] = int16_t(std::clamp(list.result_at(at + 5), 0, int32_t(INT16_MAX)));
    y += int64_t(cd.content_height) + cd.paddings[3] + cd.borders[3];
    // This is also the next child's top margin. It is stored but not added to y here, otherwise
    // the gap would count twice.
    cd.margins[3] = list.result_at(at + 6);
    at += 6;
  }
  // With no child placed the closing entries were never appended, so there is nothing to read
  // back.
  if (!placed.is_empty()) {
    d.inner_paddings[3] = list.result_at(at + 1);
    d.inner_borders[3] = int16_t(std::clamp(list.result_at(at + 2), 0, int32_t(INT16_MAX)));
  }
  return d.content_width;
}

int block_vertical::layout_for_height(element& e, view* v, int h) const { return layout_vertical_flow(e, v, h); }

}  // namespace html
