// Hit testing in a text block: the line under a point (found by halves) and the item under it
// give the node, whose element answers (an atomic inline element is asked in turn); the caret
// position under a point comes from the flow. Points are taken into flow coordinates by the
// content offset that vertical alignment gave the paragraph.
#include <algorithm>
#include <cmath>

#include "html/layout/text_block.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

namespace {

gool::point text_hit_in_flow(const text_block_layout_data& d, gool::point p) {
  return {p.x + d.content_offset_x, p.y + d.content_offset_y};
}

// The item of the line whose horizontal extent holds x; null when none does.
const tflow::line_item* text_hit_item(const text_block_layout_data& d, const tflow::text_line& l, int32_t x) {
  for (int32_t i = l.first_item; i <= l.last_item && size_t(i) < d.line_items.length(); ++i) {
    const tflow::line_item& it = d.line_items[size_t(i)];
    if (!it.glyph_count) continue;
    float w = line_item_width(d, it);
    float left = it.is_rtl() ? it.x - w : it.x;
    if (float(x) >= left && float(x) <= left + w) return &it;
  }
  return nullptr;
}

// The line whose vertical extent holds y; null when none does.
const tflow::text_line* text_hit_line(const text_block_layout_data& d, int32_t y) {
  auto it = std::upper_bound(d.lines.begin(), d.lines.end(), y,
                             [](int32_t at, const tflow::text_line& l) { return at < l.top + l.height; });
  if (it == d.lines.end() || y < it->top) return nullptr;
  return &*it;
}

// An inline-level element laid out in the flow that takes part in its hit testing.
bool text_hit_inline_box(view* v, element* e) {
  if (!e->has_layout_data() || e->get_float_side(v) != 0 || e->is_positioned(v)) return false;
  int32_t d = e->get_style(v)->display;
  return d == style::display_inline || d == style::display_inline_block || d == style::display_inline_table;
}

}  // namespace

element* text_block::find_at_point(element& e, view* v, gool::point p, int flags, bool) const {
  text_block_layout_data* d = flow_of(e, v);
  if (!d) return nullptr;
  tool::handle<text_block_layout_data> hold(d);
  gool::point q = text_hit_in_flow(*d, p);
  if (const tflow::text_line* l = text_hit_line(*d, q.y)) {
    if (const tflow::line_item* it = text_hit_item(*d, *l, q.x)) {
      if (element* box = it->inline_element(v)) {
        gool::point at = box->get_offset_position(v);
        gool::point inside{q.x - at.x, q.y - at.y};
        if (element* hit = box->find_element_at(v, inside, flags, true)) return hit;
      } else if (it->node) {
        return it->node->get_element_or_parent();
      }
    }
  }
  for (const node_handle& n : d->nodes) {
    if (!n->is_element()) continue;
    auto* c = static_cast<element*>(n.ptr());
    if (!text_hit_inline_box(v, c)) continue;
    gool::point at = c->get_offset_position(v);
    gool::point inside{q.x - at.x, q.y - at.y};
    if (element* hit = c->find_element_at(v, inside, flags, true)) return hit;
  }
  return nullptr;
}

bookmark text_block::find_position_at(element& e, view* v, gool::point p, int flags) const {
  gool::point probe = p;
  if (!e.find_element_at(v, probe, flags, false)) return {};
  text_block_layout_data* d = flow_of(e, v);
  if (!d) return {};
  tool::handle<text_block_layout_data> hold(d);
  // One empty text node: its start for any point.
  if (e.children.length() == 1 && e.children[0]->is_text() && e.children[0]->get_text().is_empty())
    return e.children[0]->make_start_position();
  gool::point a = e.apply_inverse_transform_to_point(v, p);
  gool::point origin = e.get_content_origin(v);
  gool::rect viewport = e.get_viewport_rect(v);
  gool::point content{a.x + origin.x - viewport.left, a.y + origin.y - viewport.top};
  return d->position_at_point(v, &e, text_hit_in_flow(*d, content));
}

}  // namespace html
