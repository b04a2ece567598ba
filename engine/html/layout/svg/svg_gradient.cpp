// SVG gradients as brushes: the gradient element found by id in the SVG root, its points in
// user space or in the unit square laid over the shape's bounds, its "gradienttransform", and
// its stops (or those of the gradient its "xlink:href" names).
#include <algorithm>
#include <cmath>
#include <string>

#include "html/css/pixels.h"
#include "html/layout/kinds/block_svg.h"
#include "html/layout/svg/svg_paint.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "tool/format/css_number.h"

namespace html {

namespace {

uint32_t svg_gradient_href_id() {
  static const uint32_t id = attribute_id_of_cstr("xlink:href");
  return id;
}

// Gradient numbers: percentages and, in bounding-box units, bare fractions of the unit square;
// in user space, of the root's viewbox.
class svg_gradient_numbers {
public:
  svg_gradient_numbers(view* v, element& gradient, bool unit_square, gool::size reference)
      : pixels_(v, &gradient), gradient_(gradient), mode_(unit_square ? length::mode_fraction : length::mode_number),
        scale_(unit_square ? 1000.0f : 1.0f) {
    // Fractions of a unit square are read in thousandths so that percentages keep their digits.
    pixels_.reference_width = unit_square ? 1000 : reference.width;
    pixels_.reference_height = unit_square ? 1000 : reference.height;
  }
  float read(uint32_t id, float default_percent, bool horizontal) {
    length l = gradient_.attributes.get_length(id, length(), mode_);
    if (l.is_undefined()) l.set_percent(default_percent);
    pixels_.value = l;
    float v = (horizontal ? pixels_.width() : pixels_.height()) / scale_;
    return std::isfinite(v) ? v : 0;
  }

private:
  pixels pixels_;
  element& gradient_;
  int mode_;
  float scale_;
};

bool svg_user_space_units(element& gradient) {
  tool::ustring units = gradient.attributes.get(attribute::id_gradientunits);
  std::u16string lower;
  for (char16_t c : units.to_slice()) lower.push_back(c < 128 ? char16_t(std::tolower(c)) : c);
  return lower == u"userspaceonuse";
}

// The linear brush's points moved by m; the end slides along the transformed lines of equal
// colour so that the vector stays perpendicular to them.
void svg_transform_linear(gool::linear_brush& b, const gool::affine_matrix& m) {
  gool::pointf s = b.start(), e = b.end();
  float nx = e.y - s.y, ny = s.x - e.x;
  float tnx = nx * m.m11 + ny * m.m21, tny = nx * m.m12 + ny * m.m22;
  m.map(s.x, s.y);
  m.map(e.x, e.y);
  float nn = tnx * tnx + tny * tny;
  if (nn > 0) {
    float k = ((e.x - s.x) * tnx + (e.y - s.y) * tny) / nn;
    e = {e.x - k * tnx, e.y - k * tny};
  }
  b = gool::linear_brush(s, e);
}

}  // namespace

bool svg_read_gradient_stops(view* v, tool::array<gool::color_stop>& stops, element& gradient) {
  bool percent = false;
  for (const node_handle& n : gradient.children) {
    if (!n->is_element()) continue;
    auto& stop = static_cast<element&>(*n);
    if (stop.tag_id() != uint32_t(tag::id_stop)) continue;
    gool::color_stop cs;
    tool::ustring offset = stop.attributes.get(attribute::id_offset);
    tool::wchars text(offset.c_str(), offset.length());
    float at = 0;
    if (tool::read_float_w(text, at) && std::isfinite(at)) {
      if (!text.empty() && text.first() == u'%') {
        at /= 100;
        percent = true;
      }
      cs.position = std::clamp(at, 0.0f, 1.0f);
    }
    const style* s = stop.get_style(v);
    gool::color_ref c = s ? s->stroke : gool::color_unset;
    cs.color = c == gool::color_unset || c == gool::color_inherit ? 0xFF000000u : gool::resolve_color(svg_used_color(c, *s));
    int32_t o = s ? s->stroke_opacity : -1;
    if (o >= 0 && o < 255) cs.color = (cs.color & 0x00FFFFFFu) | (((cs.color >> 24) * uint32_t(o) / 256) << 24);
    stops.push(cs);
  }
  return percent;
}

tool::handle<gool::brush> svg_gradient_brush(view* v, element& e, tool::chars id, const gool::rectf& shape_bounds) {
  svg_root_data* root_data = nullptr;
  element* root = find_svg_root(&e, &root_data);
  if (!root) return nullptr;
  std::u16string wide(id.begin(), id.end());
  element* g = svg_find_by_id(*root, tool::wchars(wide.data(), wide.size()));
  if (!g || (g->tag_id() != uint32_t(tag::id_lineargradient) && g->tag_id() != uint32_t(tag::id_radialgradient)))
    return nullptr;
  bool user_space = svg_user_space_units(*g);
  gool::size viewbox{int(std::fabs(root_data->viewbox_width)), int(std::fabs(root_data->viewbox_height))};
  svg_gradient_numbers n(v, *g, !user_space, viewbox);
  // The unit square onto the shape's own bounds, after the gradient's transform.
  gool::affine_matrix m;
  if (const style* s = g->get_style(v)) m = svg_style_matrix(v, *g, *s);
  if (!user_space) {
    bool empty = !(shape_bounds.left < shape_bounds.right) || !(shape_bounds.top < shape_bounds.bottom);
    gool::rectf box = empty ? gool::rectf{0, 0, float(viewbox.width), float(viewbox.height)} : shape_bounds;
    m.multiply({box.right - box.left, 0, 0, box.bottom - box.top, box.left, box.top});
  }
  tool::handle<gool::gradient_brush> brush;
  if (g->tag_id() == uint32_t(tag::id_lineargradient)) {
    tool::handle<gool::linear_brush> lb(new gool::linear_brush({n.read(attribute::id_x1, 0, true), n.read(attribute::id_y1, 0, false)},
                                                               {n.read(attribute::id_x2, 100, true), n.read(attribute::id_y2, 0, false)}));
    svg_transform_linear(*lb, m);
    brush = lb.ptr();
  } else {
    float r = n.read(attribute::id_r, 50, true);
    float cx = n.read(attribute::id_cx, 50, true), cy = n.read(attribute::id_cy, 50, false);
    // Scales and shifts go into the circle itself, which strokes honour too; only a rotation
    // or a skew needs the brush's transform.
    bool axis_aligned = m.m12 == 0 && m.m21 == 0;
    float rx = axis_aligned ? r * m.m11 : r, ry = axis_aligned ? r * m.m22 : r;
    if (axis_aligned) m.map(cx, cy);
    const float numbers[6] = {cx, cy, 0, 0, std::fabs(rx), std::fabs(ry)};
    brush = new gool::radial_brush(numbers);
    if (!axis_aligned) brush->set_transform(m);
  }
  element* stops_from = g;
  tool::ustring href = g->attributes.get(svg_gradient_href_id());
  if (href.length() > 1 && href[0] == u'#')
    if (element* other = svg_find_by_id(*root, tool::wchars(href.c_str() + 1, href.length() - 1))) stops_from = other;
  svg_read_gradient_stops(v, brush->stops(), *stops_from);
  return brush.ptr();
}

}  // namespace html
