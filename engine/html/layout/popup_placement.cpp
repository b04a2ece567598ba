// Sizing of elements that the view places outside the document flow (popups): their edges
// resolve against the anchor's box and they fit into the screen's work area, flex ("*") edges and
// sizes sharing it. A copy of clipped lines laid over them takes the width of their text.
#include <algorithm>

#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/layout/fit_box.h"
#include "html/layout/layout_data.h"
#include "html/layout/layout_length.h"
#include "html/markup/attribute_names.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

namespace {

bool popup_size_given(const length& l) { return !l.is_undefined() && !l.is_keyword(length::kw_auto); }

// One axis of fit_into_box: the size the element takes within avail (INT32_MAX: no limit).
int32_t popup_fit_axis(view* v, element* e, const element::edge_bounds& b, int axis, int32_t avail) {
  const style* s = e->get_style(v);
  const bool horizontal = axis == 0;
  int32_t declared = INT32_MIN;
  if (horizontal) e->declared_width(declared, v, 0);
  else e->declared_height(declared, v, {});
  int32_t used = horizontal ? e->used_width(v, 0) : e->used_height(v, {});
  if (!fit_axis_has_flex(s, axis)) {
    // The height takes the used one: a declared height is already in it.
    bool take_declared = horizontal && !popup_size_given(s->width) && declared != INT32_MIN;
    return std::min(avail, take_declared ? declared : used);
  }
  int32_t minimum = horizontal ? e->constrained_width(v, 0) : e->constrained_height(v, {});
  int32_t maximum = declared == INT32_MIN ? INT32_MIN : std::min(declared, avail);
  const length& size = horizontal ? s->width : s->height;
  int32_t weight = size.unit() == length::flex ? std::max(0, size.stored()) : 0;
  fit_share share = fit_axis_share(v, e, b, axis, avail == INT32_MAX ? used : avail, true, minimum, maximum, weight);
  return share.flexible ? share.content : std::min(avail, used);
}

}  // namespace

void element::fit_into_box(view* v, gool::size reference, gool::size available) {
  get_style(v);
  ensure_layout(v);
  if (!has_layout_data()) return;
  if (layout->min_content_width == layout_data::unset) measure_intrinsic_widths(v);
  edge_bounds h = resolve_horizontal_edges(v, reference);
  edge_bounds w = resolve_vertical_edges(v, reference);
  extents inner = inner_extents();
  auto room = [](int32_t space, int32_t a, int32_t b) {
    return space == INT32_MAX ? space : std::max(0, clamp_layout_length(int64_t(space) - a - b));
  };
  int32_t aw = room(available.width, inner.left, inner.right), ah = room(available.height, inner.top, inner.bottom);
  layout_width(v, popup_fit_axis(v, this, h, 0, aw));
  layout_height(v, popup_fit_axis(v, this, w, 1, ah));
}

bool element::is_block_like(view* v) {
  int32_t d = get_style(v)->display;
  return d == style::display_block || d == style::display_list_item || d == style::display_table ||
         d == style::display_table_cell || get_float_side(v) != 0 || is_out_of_flow(v);
}

element* view::find_inline_ancestor(element* e) {
  for (element* x = e; x; x = x->parent())
    if (x->is_block_like(this) || x->is_inline_level(this)) return x;
  return nullptr;
}

gool::size view::popup_container_size(element* anchor) {
  if (!anchor) return {};
  element* inline_box = find_inline_ancestor(anchor);
  element* box = inline_box && inline_box->is_inline_level(this) ? inline_box : anchor;
  gool::rect r = box->border_box(this, 0);
  return {r.width(), r.height()};
}

bool view::fit_over_clipped_lines(element* p, element* anchor) {
  tool::ustring role;
  if (!anchor || !p->attributes.try_get(attribute::id_role, role) || role != u"overflow-multiline-tooltip") return false;
  gool::rect text = anchor->content_box(this, 0);
  p->fit_into_box(this, {text.width(), text.height()}, {text.width(), INT32_MAX});
  // Shrunk to fit the text's box it would be narrower by its own border and padding.
  p->layout_width(this, text.width());
  p->layout_height(this, p->used_height(this, {}));
  return true;
}

void view::layout_positioned_element(element* e) {
  if (!e) return;
  if (!e->is_out_of_flow(this) && !e->is_popup_root()) {
    update(false);
    return;
  }
  gool::point at = e->get_offset_position(this);
  e->drop_layout(this);
  element* anchor = get_popup_root_for(e);
  if (fit_over_clipped_lines(e, anchor)) {
    e->set_position(at);
    return;
  }
  if (!anchor) anchor = get_root_element();
  if (!anchor) anchor = e->get_owner_document();
  gool::size reference = popup_container_size(anchor);
  // A view without a screen has no work area and does not limit the popup.
  gool::rect area = get_work_area();
  gool::size available = area.is_empty() ? gool::size{INT32_MAX, INT32_MAX} : gool::size{area.width(), area.height()};
  e->fit_into_box(this, reference, available);
  e->set_position(at);
}

}  // namespace html
