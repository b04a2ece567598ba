// Painting the children of a block: the visible part of its box, a clip when its overflow is
// clipped, the positioned members below the content, the in-flow children in order (culled to the
// visible part from nine children on), the outline pass, then the members above the content.
#include <algorithm>

#include "gool/filter_reach.h"
#include "gool/paint_guards.h"
#include "html/dom/element_class.h"
#include "html/layout/floats_ctx.h"
#include "html/layout/layout_data.h"
#include "html/layout/layout_kind.h"
#include "html/layout/selection_ctx.h"
#include "html/paint/box_paint.h"
#include "html/paint/filter_graph.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

namespace {

constexpr size_t block_paint_cull_from = 9;

bool block_paint_intersects(const gool::rect& a, const gool::rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

int32_t block_paint_z(view* v, element* e) {
  int32_t z = e->get_style(v)->z_index;
  return int_is_set(z) && !int_is_inherit(z) ? z : 0;
}

// Children drawn by the in-flow walk: not positioned, not floated, not shown as a popup, not
// taken off (the view draws those).
bool block_paint_in_flow(view* v, element* child) {
  const style* s = child->get_style(v);
  if (int_is_set(s->position) && s->position >= style::relative) return false;
  return !child->has_state(state::popup) && !child->airborn() && child->get_float_side(v) == 0;
}

bool block_paint_member_drawn(view* v, element* m) {
  return m->is_position_fixed(v) || m->is_position_absolute(v) || m->is_position_relative(v);
}

// Blocks and paragraphs place their floats in a floats context, which paints them; the flows lay
// floated children out in their rows like the others.
bool block_paint_places_floats(const element& e) {
  int kind = e.get_layout_kind();
  return kind == kind_block || kind == kind_vertical || kind == kind_text;
}

}  // namespace

void block::draw_positioned_members(element& e, view* v, gool::graphics* gx, gool::point content,
                                    gool::point unscrolled, bool below) {
  if (!e.has_layout_data() || !e.layout->positioned || e.layout->positioned->is_empty()) return;
  positioned_children& members = *e.layout->positioned;
  if (!members.positions_valid) members.update_positions(v);
  if (!members.order_valid) members.sort_by_z(v);
  // A copy: drawing may lay members out, which may change the list.
  tool::array<positioned_entry> entries;
  for (const positioned_entry& entry : members.items()) entries.push(entry);
  for (const positioned_entry& entry : entries) {
    element* m = entry.member.ptr();
    if (!m || !m->is_inside(&e, false) || (block_paint_z(v, m) < 0) != below) continue;
    // A popup's own window paints it, the view a taken-off member; an element positioned as a
    // popup shows only in its popup.
    if (m->has_state(state::popup) || m->airborn() || !block_paint_member_drawn(v, m)) continue;
    gool::point base = m->is_position_fixed(v) ? unscrolled : content;
    gool::point at{base.x + entry.x, base.y + entry.y};
    m->draw(v, gx, at, true);
    if (m->get_style(v)->max_overflow() > 0)
      m->draw_own_outline(v, gx, at);
    else
      m->draw_outline(v, gx, at, true, true, true);
  }
}

namespace {

// The first child whose box ends below y (children stack downwards in layout order).
size_t block_paint_first_below(view* v, const element_list& children, int32_t y) {
  size_t lo = 0, hi = children.length();
  while (lo < hi) {
    size_t mid = lo + (hi - lo) / 2;
    element* c = children[mid].ptr();
    int32_t bottom = c->get_offset_position(v).y + c->ink_box(v).bottom;
    if (bottom <= y)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

void block_paint_children(element& e, view* v, gool::graphics* gx, gool::point origin, bool clip) {
  const style* s = e.get_style(v);
  auto* data = e.layout->is_of_type(block_layout_data::block_type_id()) ? static_cast<block_layout_data*>(e.layout.ptr())
                                                                        : nullptr;
  bool has_members = e.layout->positioned && !e.layout->positioned->is_empty();
  if (!has_members && (!data || data->layout_children.is_empty())) return;
  bool culled = data && data->layout_children.length() >= block_paint_cull_from;
  gool::rect c = e.paint_clip_rect(v);
  if (c.is_empty() && clip) return;
  bool clips = s->max_overflow() > 0;
  c = paint_moved(c, origin);
  if (culled) {
    c = c.intersection(gx->clip_box);
    if (c.is_empty()) return;
  }
  gool::clip_guard guard(gx, c, clips && clip, s->has_opaque_background() ? 0 : 1);
  guard.outline_pass = true;
  gool::point scroll = e.get_content_origin(v);
  gool::point content{origin.x - scroll.x, origin.y - scroll.y};
  block::draw_positioned_members(e, v, gx, content, origin, true);
  if (data) {
    const element_list& children = data->layout_children;
    // Grids and stacks keep no vertical order among their children: no search, no early stop.
    const int kind = e.get_layout_kind();
    const bool ordered = culled && kind != kind_grid && kind != kind_stack;
    size_t first = ordered ? block_paint_first_below(v, children, c.top - content.y) : 0;
    for (size_t i = first; i < children.length(); ++i) {
      element* child = children[i].ptr();
      if (!child || !block_paint_in_flow(v, child)) continue;
      const style* cs = child->get_style(v);
      if (culled && (cs->display == style::unset || cs->display == style::display_none)) continue;
      gool::point at = child->get_offset_position(v);
      at = {content.x + at.x, content.y + at.y};
      gool::rect ink = paint_moved(child->ink_box(v), at);
      if (culled && !cs->transforms) {
        if (ink.top >= c.bottom) {
          if (ordered) break;
          continue;
        }
        if (ink.bottom <= c.top) continue;
      }
      if (block_paint_intersects(ink, c) || cs->transforms) child->draw(v, gx, at, true);
    }
  }
  block::draw_counted_outlines(e, v, gx, origin, guard, clips);
  block::draw_positioned_members(e, v, gx, content, origin, false);
}

}  // namespace

void block::draw_counted_outlines(element& e, view* v, gool::graphics* gx, gool::point origin, gool::clip_guard& guard,
                                  bool clips) {
  if (guard.outline_count <= 0) return;
  // Leaving them to the enclosing pass also draws them over the neighbours drawn after e.
  gool::clip_guard* outer = guard.enclosing();
  if (!clips && outer && outer->outline_pass)
    outer->outline_count += guard.outline_count;
  else
    e.draw_outline(v, gx, origin, true, false, false);
}

void block::draw_content(element& e, view* v, gool::graphics* gx, gool::point origin, bool clip) const {
  if (!e.has_layout_data()) return;
  block_paint_children(e, v, gx, origin, clip);
  selection_ctx* sel = v ? v->current_selection_ctx : nullptr;
  if (sel && sel->has_valid_position()) draw_selection(e, v, gx, origin, sel);
}

void element::draw_floats(view* v, gool::graphics* gx, gool::point origin) {
  if (!has_layout_data()) return;
  floats_ctx* ctx = ensure_floats_context(v, false);
  const bool placed = ctx && ctx->has_floats();
  const bool loose = !block_paint_places_floats(*this) && layout->is_of_type(block_layout_data::block_type_id()) &&
                     !static_cast<block_layout_data&>(*layout).layout_children.is_empty();
  if (!placed && !loose) return;
  const style* s = get_style(v);
  gool::rect c = paint_moved(paint_clip_rect(v), origin);
  gool::clip_guard guard(gx, c, s->max_overflow() > 0, 255);
  gool::point scroll = get_content_origin(v);
  gool::point content{origin.x - scroll.x, origin.y - scroll.y};
  if (placed) ctx->draw_floats(v, gx, content);
  if (!loose) return;
  for (const element_handle& child : static_cast<block_layout_data&>(*layout).layout_children) {
    if (!child || child->get_float_side(v) == 0 || child->has_state(state::popup)) continue;
    gool::point at = child->get_offset_position(v);
    at = {content.x + at.x, content.y + at.y};
    child->draw(v, gx, at, true);
    child->draw_own_outline(v, gx, at);
  }
}

gool::rect element::paint_clip_rect(view* v) {
  const style* s = get_style(v);
  gool::rect r;
  switch (int_or_zero(s->clip_box)) {
    case 1: r = content_box(v, 0); break;
    case 2: r = padding_box(v, 0); break;
    case 3: r = border_box(v, 0); break;
    case 4: r = margin_box(v, 0); break;
    case 5: r = outline_box(v, 0); break;
    default: r = get_viewport_rect(v); break;
  }
  if (v && v->get_root_element() == this) return r;
  gool::rect b = border_box(v, 0);
  gool::size client = v ? v->get_client_size() : gool::size{};
  int64_t w = client.width, h = client.height;
  auto clamp = [](int64_t x) { return int32_t(std::clamp<int64_t>(x, INT32_MIN / 2, INT32_MAX / 2)); };
  if (int_or_zero(s->overflow_x) <= 0) r.left = clamp(b.left - w), r.right = clamp(b.right + w);
  if (int_or_zero(s->overflow_y) <= 0) r.top = clamp(b.top - 10 * h), r.bottom = clamp(b.bottom + 10 * h);
  return r;
}

gool::rect element::ink_box(view* v) {
  gool::rect r = effects_box(v, 0);
  if (!has_layout_data() || get_style(v)->max_overflow() > 0) return r;
  const layout_data& d = *layout;
  gool::rect overflow = paint_moved(get_content_rect(), {-d.content_offset_x, -d.content_offset_y});
  if (d.positioned && d.positioned->bounds_known) overflow.unite(d.positioned->bounds);
  // The effects box already carries the filters' reach; overflowing content is filtered too.
  if (const style* s = get_style(v); s->filter && !overflow.is_empty())
    overflow = gool::grown_by_sides(overflow, filter_list_reach(v, this, s->filter.ptr()));
  r.unite(overflow);
  return r;
}

}  // namespace html
