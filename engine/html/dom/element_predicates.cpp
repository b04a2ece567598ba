// Element predicates read from the tag and the computed style.
#include <algorithm>

#include "html/dom/element.h"
#include "html/dom/element_class.h"
#include "html/layout/layout_kind.h"
#include "html/style/style.h"
#include "html/markup/tags.h"

namespace html {
namespace {

// Answers questions about an element from its tag, class, state bits and style, and sums the flex
// amounts along one axis. Methods that take a view read the style through get_style(v), some
// casting constness away for that call; the others read current_style() or no style at all. The
// position tests rest on the numeric order of the position values, and the block and inline tests
// build on is_out_of_flow and get_float_side.
bool is_flex(const length& l) { return l.unit() == length::flex; }
// A negative amount counts as 0, so it can't cancel another side's share: stored amounts 2 and -1
// add up to 2, not 1.
int flex_amount(const length& l) { return is_flex(l) ? std::max(l.stored(), 0) : 0; }

// An SVG root or an element drawn as SVG content.
bool is_svg_kind(const element& e) {
  int kind = e.klass().layout_kind();
  return kind == kind_svg || kind == kind_svg_element || e.is_svg_root() || e.is_svg_element();
}

}  // namespace

bool element::is_svg() const { return tag_id() == tag::id_svg || is_svg_root() || is_svg_element(); }
bool element::is_template() const { return tag_id() == tag::id_template; }

bool element::is_inside_svg() const {
  // The walk starts at the element itself, so an svg element counts as inside SVG. is_in_svg looks
  // at the direct parent alone, and by kind rather than by tag.
  for (const element* e = this; e; e = e->parent())
    if (e->tag_id() == tag::id_svg) return true;
  return false;
}

bool element::is_in_svg() const {
  const element* p = parent();
  return p && is_svg_kind(*p);
}

element* element::svg_container() {
  for (element* e = this; e; e = e->parent())
    if (is_svg_kind(*e)) return e;
  return nullptr;
}

bool element::is_layout_box() const { return klass().is_layout_box(); }

bool element::is_table_cell() const {
  element* lp = get_layout_parent();
  // A child of a table row in the layout is a cell whatever its tag, and a td or th is one even
  // outside a row.
  return (lp && lp->is_table_row()) || tag_id() == tag::id_td || tag_id() == tag::id_th;
}

bool element::is_body() const {
  element* p = parent();
  return tag_id() == tag::id_body && p && p->is_document();
}

int element::get_pseudo_kind() const {
  uint32_t t = tag_id();
  // Relies on the pseudo tags having consecutive ids from id_before to id_shade: a tag id added
  // between them becomes a pseudo kind too. 0 means no pseudo element.
  return t >= tag::id_before && t <= tag::id_shade ? int(t) : 0;
}

bool element::is_display_none(view* v) const { return const_cast<element*>(this)->get_style(v)->is_display_none(); }

bool element::is_visibility_hidden(view* v) const {
  return const_cast<element*>(this)->get_style(v)->visibility == style::collapse;
}

bool element::is_hidden_by_own_style() const { return current_style()->is_display_none(); }

bool element::is_not_rendered() const {
  const style* s = current_style();
  return s->is_display_none() || s->visibility == style::collapse;
}

bool element::is_visible(view* v) const {
  const style* s = const_cast<element*>(this)->get_style(v);
  // An unset display counts as not shown, but an unset visibility as visible. The popup state
  // overrides both.
  bool shown = s->display != style::unset && s->display != style::display_none &&
               (s->visibility == style::unset || s->visibility == style::visible);
  return shown || has_state(state::popup);
}

bool element::is_visible_up_to(view* v) const {
  for (const element* e = this; e; e = e->parent())
    if (!e->is_visible(v)) return false;
  return true;
}

bool element::is_inline_in_flow(view* v) const {
  auto* self = const_cast<element*>(this);
  int32_t d = self->get_style(v)->display;
  bool inline_level = d == style::display_inline || d == style::display_inline_block || d == style::display_inline_table;
  return inline_level && !self->is_out_of_flow(v) && self->get_float_side(v) == 0;
}

bool element::is_block_box(view* v) const {
  auto* self = const_cast<element*>(this);
  int32_t d = self->get_style(v)->display;
  // A float or an out-of-flow element is a block box whatever its display. is_inline_in_flow
  // excludes just these cases, so the two never both hold, though both can be false.
  return d == style::display_block || d == style::display_list_item || d == style::display_table ||
         d == style::display_table_cell || self->get_float_side(v) != 0 || self->is_out_of_flow(v);
}

bool element::is_position_absolute(view* v) { return get_style(v)->position == style::absolute; }
bool element::is_position_relative(view* v) { return get_style(v)->position == style::relative; }
bool element::is_position_fixed(view* v) { return get_style(v)->position == style::fixed; }

bool element::is_popup_root() const { return parent() && has_state(state::popup); }

bool element::is_out_of_flow(view* v) {
  // An element taken off in the in_flow mode is still judged by its position below.
  if (airborn() && airborn()->mode != airborn_ctx::in_flow) return true;
  int32_t p = get_style(v)->position;
  // Values ordered after relative leave the flow; is_positioned draws its line one step lower,
  // after static, so a relative element is positioned yet stays in flow.
  return p != style::unset && p > style::relative;
}

bool element::is_positioned(view* v) {
  int32_t p = get_style(v)->position;
  return p != style::unset && p > style::position_static;
}

bool element::has_corner_offsets(view* v) {
  const style* s = get_style(v);
  if (s->position == style::unset || s->position <= style::relative) return false;
  auto set = [](const length& l) { return !l.is_undefined() && !l.is_keyword(length::kw_auto); };
  // One whole corner must be given: left 10 with top 0 passes, left 10 with bottom 0 doesn't, as
  // those belong to different corners.
  return (set(s->left) && set(s->top)) ||
         (set(s->right) && set(s->bottom));
}

int element::get_float_side(view* v) {
  const style* s = get_style(v);
  int side = s->float_value();
  // Subtracting from 3 swaps the two sides, 1 to 2 and 2 to 1; a side of 0 is left alone.
  if (s->direction == 3 && (side == 1 || side == 2)) side = 3 - side;
  return side;
}

namespace {

// The flex amounts of one axis; every border counts with its used width.
int flex_sum(const style* s, const length& size, int first_side, int second_side) {
  // With stored amounts of 1 for the size and for each of the two margins, and fixed borders and
  // paddings, the sum is 3; without flex lengths it is 0.
  int sum = flex_amount(size);
  for (int side : {first_side, second_side})
    sum += flex_amount(s->margin[side]) + flex_amount(s->used_border_width(side)) +
           flex_amount(s->used_padding(side));
  return sum;
}

}  // namespace

int element::get_horizontal_flex_sum(view* v) {
  const style* s = get_style(v);
  return flex_sum(s, s->width, style::side_left, style::side_right);
}

int element::get_vertical_flex_sum(view* v) {
  const style* s = get_style(v);
  return flex_sum(s, s->height, style::side_top, style::side_bottom);
}

}  // namespace html
