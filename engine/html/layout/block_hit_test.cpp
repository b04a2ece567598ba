// Hit testing in a block: the child under a point, by a binary search over the children by
// their vertical extent where the block stacks them (a walk from the last child elsewhere, or
// while an animation may have moved them); the nearest child for a point between children; and
// the caret position under a point, handed down to the deepest block-like element below it.
#include <algorithm>
#include <cmath>

#include "html/dom/element_class.h"
#include "html/layout/layout_data.h"
#include "html/layout/point_segment_distance.h"
#include "html/view/view.h"

namespace html {

namespace {

// Whether a child takes part in the searches: laid out, neither popup, taken off, float nor
// positioned, and visible (visible up to the block for the exact walk).
bool block_hit_eligible(view* v, element* c, bool up_to) {
  if (!c || !c->has_layout_data() || c->has_state(state::popup) || c->airborn() || c->get_float_side(v) != 0 ||
      c->is_positioned(v))
    return false;
  return up_to ? c->is_visible_up_to(v) : c->is_visible(v);
}

bool block_hit_contains(const gool::rect& r, gool::point p) {
  return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

gool::point block_hit_minus(gool::point a, gool::point b) { return {a.x - b.x, a.y - b.y}; }

// The children the block places; none for an element without a block record.
element_list block_hit_children(const element& e) {
  if (!e.layout || !e.layout->is_of_type(block_layout_data::block_type_id())) return {};
  return static_cast<const block_layout_data&>(*e.layout).layout_children;
}

// Box coordinates to content coordinates: plus the content origin, minus the viewport corner.
gool::point block_hit_content_point(view* v, element& e, gool::point box_point) {
  gool::point origin = e.get_content_origin(v);
  gool::rect viewport = e.get_viewport_rect(v);
  return {box_point.x + origin.x - viewport.left, box_point.y + origin.y - viewport.top};
}

// The child answers at the point given in the block's content coordinates.
element* block_hit_child_answer(view* v, element* c, gool::point p, int flags, bool exact) {
  gool::point q = block_hit_minus(p, c->get_offset_position(v));
  return c->find_element_at(v, q, flags, exact);
}

// The binary search over the eligible children by their outline boxes' vertical extent. With
// a recorder, every probed child whose extent holds y is recorded and the search ends on the
// child it converged to; without one the answer is that child only when its extent holds y.
class block_hit_search {
public:
  block_hit_search(view* v, const element_list& kids) : v_(v), kids_(kids) {}

  int32_t run(int32_t y, element_handle* record) {
    int32_t lo = eligible_from(0, 1), hi = eligible_from(int32_t(kids_.length()) - 1, -1);
    if (lo < 0 || hi < 0) return -1;
    while (lo < hi) {
      int32_t mid = lo + (hi - lo) / 2;
      int32_t c = eligible_from(mid, -1);
      if (c < lo) {
        c = eligible_from(mid, 1);
        if (c < 0 || c > hi) return -1;
        if (c == hi) {
          lo = hi;
          break;
        }
      }
      gool::rect box = kids_[size_t(c)]->outline_box(v_, 1);
      if (record && box.top <= y && y <= box.bottom) *record = kids_[size_t(c)];
      if (box.bottom < y)
        lo = c + 1;
      else
        hi = c;
    }
    if (lo < 0 || size_t(lo) >= kids_.length()) return -1;
    if (record) return lo;
    gool::rect box = kids_[size_t(lo)]->outline_box(v_, 1);
    return box.top <= y && y <= box.bottom ? lo : -1;
  }

private:
  // The eligible index at or after (step 1) or at or before (step -1) i; -1 without one.
  int32_t eligible_from(int32_t i, int step) const {
    for (; i >= 0 && size_t(i) < kids_.length(); i += step)
      if (block_hit_eligible(v_, kids_[size_t(i)].ptr(), false)) return i;
    return -1;
  }

  view* v_;
  const element_list& kids_;
};

// The distance from the point to the box: 0 inside, else to the nearest of its four edges.
int32_t block_hit_box_distance(const gool::rect& r, gool::point p) {
  if (block_hit_contains(r, p)) return 0;
  gool::point lt{r.left, r.top}, rt{r.right, r.top}, lb{r.left, r.bottom}, rb{r.right, r.bottom};
  return std::min({point_segment_distance(lb, lt, p), point_segment_distance(lb, rb, p),
                   point_segment_distance(rb, rt, p), point_segment_distance(rt, lt, p)});
}

// Block-like: laid out by a block or a text block, so it finds caret positions of its own.
bool block_hit_block_like(const element* e) {
  return e->has_layout_data() && (e->klass().is_of_type(block::block_type_id()) || e->is_text_block());
}

// A caret position the block may take from a child: set, connected and of an element.
bool block_hit_usable(const bookmark& b) {
  return b.target && b.pos != bookmark::unset && b.target->is_element() && b.target->get_owner_document();
}

// The first (step 1) or last (step -1) child that is rendered.
element* block_hit_rendered_child(view* v, const element_list& kids, int step) {
  int32_t n = int32_t(kids.length());
  for (int32_t i = step > 0 ? 0 : n - 1; i >= 0 && i < n; i += step)
    if (block_hit_eligible(v, kids[size_t(i)].ptr(), false)) return kids[size_t(i)].ptr();
  return nullptr;
}

// The walk from the last child: the first that answers exactly, or the nearest by its margin box.
element* block_hit_walk(view* v, const element_list& kids, gool::point p, int flags, bool exact) {
  if (exact) {
    for (size_t i = kids.length(); i-- > 0;) {
      element* c = kids[i].ptr();
      if (!block_hit_eligible(v, c, true)) continue;
      if (element* hit = block_hit_child_answer(v, c, p, flags, true)) return hit;
    }
    return nullptr;
  }
  element* best = nullptr;
  int32_t best_distance = INT32_MAX;
  for (size_t i = kids.length(); i-- > 0;) {
    element* c = kids[i].ptr();
    if (!block_hit_eligible(v, c, false)) continue;
    int32_t d = block_hit_box_distance(c->margin_box(v, 1), p);
    // Among equal distances the later child, met first, stays.
    if (!best || d < best_distance) best = c, best_distance = d;
  }
  return best ? block_hit_child_answer(v, best, p, flags, false) : nullptr;
}

}  // namespace

int32_t point_segment_distance(gool::point p, gool::point q, gool::point r) {
  gool::point c = p;
  if (!(p == q)) {
    int64_t qx = int64_t(q.x) - p.x, qy = int64_t(q.y) - p.y;
    float t = float((int64_t(r.x) - p.x) * qx + (int64_t(r.y) - p.y) * qy) / float(qx * qx + qy * qy);
    if (t > 1) {
      c = q;
    } else if (t >= 0) {
      int64_t k = int64_t(t * 1000);
      c = {int32_t(p.x + qx * k / 1000), int32_t(p.y + qy * k / 1000)};
    }
  }
  int64_t dx = int64_t(r.x) - c.x, dy = int64_t(r.y) - c.y;
  int64_t squared = dx * dx + dy * dy;
  if (squared <= 0) return 0;
  int64_t root = int64_t(std::sqrt(double(squared)));
  while (root * root > squared) --root;
  while ((root + 1) * (root + 1) <= squared) ++root;
  return int32_t(std::min<int64_t>(root, INT32_MAX));
}

element* block::find_child_at_point(element& e, view* v, gool::point p, int flags, bool exact) const {
  return block_hit_walk(v, block_hit_children(e), p, flags, exact);
}

element* element_class::find_at_point(element& e, view* v, gool::point p, int flags, bool exact) const {
  // Kinds without a block record (table rows, row groups) place their child elements.
  element_list kids;
  for (const node_handle& n : e.children)
    if (n->is_element()) kids.push(element_handle(static_cast<element*>(n.ptr())));
  return block_hit_walk(v, kids, p, flags, exact);
}

element* block::find_position_at_point(element& e, view* v, gool::point p, int flags, bool exact) const {
  // An animation may have moved the children out of their vertical order.
  if (e.has_state(state::animating)) return find_child_at_point(e, v, p, flags, exact);
  element_list kids = block_hit_children(e);
  block_hit_search search(v, kids);
  if (exact) {
    int32_t i = search.run(p.y, nullptr);
    if (i < 0) return nullptr;
    element* c = kids[size_t(i)].ptr();
    gool::rect box = c->outline_box(v, 0);
    gool::point at = c->get_offset_position(v);
    gool::rect moved{box.left + at.x, box.top + at.y, box.right + at.x, box.bottom + at.y};
    return block_hit_contains(moved, p) ? block_hit_child_answer(v, c, p, flags, true) : nullptr;
  }
  element_handle recorded;
  int32_t i = search.run(p.y, &recorded);
  element* c = recorded ? recorded.ptr() : i < 0 ? nullptr : kids[size_t(i)].ptr();
  return c ? block_hit_child_answer(v, c, p, flags, false) : nullptr;
}

element* block::find_at_point(element& e, view* v, gool::point p, int flags, bool exact) const {
  // Only a block that stacks its children keeps them in vertical order.
  int kind = layout_kind();
  if (kind == kind_block || kind == kind_vertical) return find_position_at_point(e, v, p, flags, exact);
  return find_child_at_point(e, v, p, flags, exact);
}

bookmark block::find_position_at(element& e, view* v, gool::point p, int flags) const {
  gool::point probe = p;
  element* h = e.find_element_at(v, probe, flags, false);
  for (element* x = h; x && x != &e; x = x->get_layout_parent()) {
    if (!block_hit_block_like(x)) continue;
    return x->find_position_at(v, block_hit_minus(p, x->get_offset_from(v, &e)), flags);
  }
  element_list kids = block_hit_children(e);
  gool::point content = block_hit_content_point(v, e, p);
  for (int step : {1, -1}) {
    element* c = block_hit_rendered_child(v, kids, step);
    if (!c) continue;
    gool::rect box = c->outline_box(v, 1);
    if (step > 0 ? content.y >= box.top : content.y <= box.bottom) continue;
    bookmark b = c->find_position_at(v, block_hit_minus(content, c->get_offset_position(v)), flags);
    if (block_hit_usable(b)) return b;
  }
  return element_class::find_position_at(e, v, p, flags);
}

bookmark element_class::find_position_at(element& e, view* v, gool::point p, int) const {
  gool::rect box = e.outline_box(v, 0);
  bookmark b;
  b.target = &e;
  b.pos = 0;
  b.after = p.x >= (box.left + box.right) / 2;
  return b;
}

element* element::find_child_element_at(view* v, gool::point& p, int mode, bool strict) {
  return klass().find_at_point(*this, v, p, mode, strict);
}

bookmark element::find_position_at(view* v, gool::point p, int flags) {
  element_handle hold(this);
  return klass().find_position_at(*this, v, p, flags);
}

}  // namespace html
