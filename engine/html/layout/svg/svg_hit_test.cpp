// Hit testing in SVG user space, in floats: a point is mapped through each element's inverse
// matrix (a singular one is never hit) and tested against the fill area of its path; foreign
// content is asked at the point in its own box.
#include <cmath>

#include "html/layout/kinds/block_svg.h"
#include "html/layout/svg/svg_paint.h"
#include "html/layout/layout_data.h"
#include "html/style/style.h"

namespace html {

bool svg_to_local(const gool::affine_matrix& m, gool::pointf p, gool::pointf& out) {
  double det = double(m.m11) * m.m22 - double(m.m12) * m.m21;
  if (!(std::fabs(det) > 1e-12)) return false;
  double x = p.x - m.dx, y = p.y - m.dy;
  out = {float((x * m.m22 - y * m.m21) / det), float((y * m.m11 - x * m.m12) / det)};
  return std::isfinite(out.x) && std::isfinite(out.y);
}

bool svg_box_to_user(const svg_root_data& d, element& root, gool::pointf box_point, gool::pointf& out) {
  if (!root.has_layout_data()) return false;
  gool::sizef box{float(root.layout->content_width), float(root.layout->content_height)};
  return svg_to_local(d.user_to_box(box), box_point, out);
}

element* svg_find_element_at(view* v, element& e, gool::pointf p) {
  if (!e.is_hit_testable(v, 0)) return nullptr;
  build_svg_geometry(v, e);
  auto* d = block_svg_element::data_of(e);
  const style* s = e.get_style(v);
  gool::pointf local;
  if (!d || !s || !svg_to_local(d->matrix, p, local)) return nullptr;
  bool in_fill = d->geometry && d->geometry->fill_contains(local);
  // A shape that clips its overflow clips its children's hits too.
  if (d->geometry && s->max_overflow() >= 1 && !in_fill) return nullptr;
  if (element* hit = hit_test_svg_children(v, e, local)) return hit;
  return in_fill ? &e : nullptr;
}

element* hit_test_svg_children(view* v, element& parent, gool::pointf p) {
  for (size_t i = parent.children.length(); i-- > 0;) {
    node* n = parent.children[i].ptr();
    if (!n->is_element()) continue;
    auto& c = *static_cast<element*>(n);
    if (svg_element_data(v, c)) {
      if (element* hit = svg_find_element_at(v, c, p)) return hit;
    } else if (c.is_in_svg() && svg_is_foreign(v, c) && c.has_layout_data()) {
      // Foreign content, at the place its last drawing gave it.
      gool::point local{int32_t(std::floor(p.x)) - c.layout->x, int32_t(std::floor(p.y)) - c.layout->y};
      if (element* hit = c.find_element_at(v, local, 0, true)) return hit;
    }
  }
  return nullptr;
}

}  // namespace html
