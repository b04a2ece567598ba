// The hit test of one element's box and the search for the element under a point: each level
// maps the point through its inverse transform into its box, then into its content (scrolling
// applied), where its positioned members, generated boxes, scrollbars and children are asked.
#include "html/dom/element.h"
#include "html/dom/element_lengths.h"
#include "html/layout/floats_ctx.h"
#include "html/layout/layout_data.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

namespace {

// Edges included.
bool hit_contains(const gool::rect& r, gool::point p) {
  return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// Box coordinates to content coordinates: plus the content origin, minus the viewport corner.
gool::point hit_content_point(view* v, element* e, gool::point box_point) {
  gool::point origin = e->get_content_origin(v);
  gool::rect viewport = e->get_viewport_rect(v);
  return {box_point.x + origin.x - viewport.left, box_point.y + origin.y - viewport.top};
}

element* hit_positioned_member(view* v, element* e, gool::point content_point, gool::point box_point, int mode) {
  if (!e->has_layout_data() || !e->layout->positioned || e->layout->positioned->is_empty()) return nullptr;
  return e->layout->positioned->find_element_at(v, content_point, box_point, mode);
}

// A generated box above the content: its z-index unset or not negative.
bool hit_generated_on_top(view* v, element* g) {
  int32_t z = g->get_style(v)->z_index;
  return !int_is_set(z) || int_or_zero(z) >= 0;
}

}  // namespace

bool element::is_hit_testable(view* v, int mode) {
  if (!is_visible(v)) return false;
  // A disabled element takes no input; scroll animators come with animation.
  return mode != 1 || !has_state(state::disabled);
}

element* element::hit_test_box(view* v, gool::point& p, int mode, bool strict) {
  gool::rect box = outline_box(v, 0);
  p = apply_inverse_transform_to_point(v, p);
  gool::point box_point = p;
  // Rounded clipping comes with border shapes; until then the view decides alone.
  if (hit_contains(box, box_point) && (!v || v->confirm_hit(this, box_point))) return this;
  if (has_layout_data() && layout->positioned && !layout->positioned->is_empty()) {
    p = hit_content_point(v, this, box_point);
    if (element* member = hit_positioned_member(v, this, p, box_point, mode)) return member;
  }
  if (v && !strict && v->mouse_capture.ptr() == this && v->confirm_hit(this, p)) return this;
  if (has_layout_data() && layout->point_on_scrollbar(p)) return this;
  return strict ? nullptr : this;
}

element* element::find_element_at(view* v, gool::point& p, int mode, bool strict) {
  if (!is_hit_testable(v, mode)) return nullptr;
  ensure_layout(v);
  gool::point probe = p;
  if (!hit_test_box(v, probe, mode, strict)) return nullptr;
  gool::point a = apply_inverse_transform_to_point(v, p);
  gool::point b = hit_content_point(v, this, a);
  p = b;
  if (element* member = hit_positioned_member(v, this, b, a, mode)) return member;
  element* marker = get_marker_element();
  if (marker && hit_generated_on_top(v, marker) && hit_contains(marker->outline_box(v, 1), a)) return marker;
  element* shade = get_shade_element();
  if (shade && hit_generated_on_top(v, shade) && hit_contains(shade->outline_box(v, 1), a)) {
    gool::point at = shade->get_offset_position(v);
    gool::point inside{a.x - at.x, a.y - at.y};
    element* hit = shade->find_child_element_at(v, inside, mode, strict);
    return hit ? hit : shade;
  }
  if (strict && get_style(v)->max_overflow() > 0 && has_layout_data() && layout->point_on_scrollbar(a)) return this;
  // Floats lie above the content that flows around them.
  if (floats_ctx* floats = ensure_floats_context(v, false); floats && floats->has_floats())
    if (element* hit = floats->find_element_at(v, b, mode)) return hit;
  element* child = find_child_element_at(v, b, mode, strict);
  return child ? child : this;
}

element* element::find_element_from_here(view* v, gool::point p, int mode, bool strict) {
  if (!is_hit_testable(v, mode)) return nullptr;
  ensure_layout(v);
  gool::point box_point = apply_inverse_transform_to_point(v, p);
  for (element* root = parent(); root; root = root->parent()) {
    if (!root->has_layout_data() || !root->layout->positioned || root->layout->positioned->is_empty()) continue;
    gool::point at = get_offset_from(v, root);
    gool::point in_root{box_point.x + at.x, box_point.y + at.y};
    if (element* hit = root->layout->positioned->find_element_at(v, hit_content_point(v, root, in_root), in_root, mode, this))
      return hit;
  }
  return find_element_at(v, p, mode, strict);
}

bool element::hit_test_foreground_image(view* v, gool::point p) {
  gool::rect box = foreground_image_box(v);
  if (box.is_empty()) return false;
  int32_t side = int_or_zero(element_pixels(v, this, length::from_number(1.2, length::em), {}, true));
  int32_t cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
  gool::rect square{cx - side / 2, cy - side / 2, cx - side / 2 + side, cy - side / 2 + side};
  box.unite(square);
  return hit_contains(box, p);
}

bool element::hit_test_handler(view* v, gool::point p) {
  element* root = v ? v->get_root_element() : nullptr;
  element* hit = root ? root->find_element_at(v, p, 0, false) : nullptr;
  return hit && (hit == this || hit->is_inside(this, false));
}

}  // namespace html
