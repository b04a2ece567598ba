// The geometry of SVG elements: the path each shape's attributes describe, in user units, with
// percentages of the root's viewbox; the matrix of the element's "transform"; and "use", whose
// copy of the referenced shape is moved by its own "x" and "y".
#include <cmath>

#include "gool/application.h"
#include "html/css/pixels.h"
#include "html/dom/document.h"
#include "html/layout/kinds/block_svg.h"
#include "html/layout/kinds/block_svg_element.h"
#include "html/layout/svg/svg_paint.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"

namespace html {

namespace {

// References a "use" follows before it gives up.
constexpr int svg_use_max_hops = 32;

uint32_t svg_href_id() {
  static const uint32_t id = attribute_id_of_cstr("xlink:href");
  return id;
}

// Lengths of one attribute list in user units, percentages of the reference box.
class svg_lengths {
public:
  svg_lengths(view* v, element& e, const attribute_list& a, gool::size reference)
      : pixels_(v, &e), attributes_(a) {
    pixels_.reference_width = reference.width;
    pixels_.reference_height = reference.height;
  }

  bool has(uint32_t id) const { return attributes_.has(id); }
  // A missing or unreadable attribute counts as 0.
  float x(uint32_t id) { return along(id, true); }
  float y(uint32_t id) { return along(id, false); }
  float along(uint32_t id, bool horizontal) { return of(attributes_.get_length(id, length(), length::mode_number), horizontal); }
  float of(const length& l, bool horizontal) {
    if (l.is_undefined()) return 0;
    pixels_.value = l;
    float v = horizontal ? pixels_.width() : pixels_.height();
    return std::isfinite(v) ? v : 0;
  }
  const attribute_list& attributes() const { return attributes_; }

private:
  pixels pixels_;
  const attribute_list& attributes_;
};

bool svg_even_odd(const style& s) { return s.fill_rule == 1; }

void svg_build_rect(svg_lengths& l, gool::path& p) {
  float x = l.x(attribute::id_x), y = l.y(attribute::id_y);
  float w = l.x(attribute::id_width), h = l.y(attribute::id_height);
  bool has_rx = l.has(attribute::id_rx), has_ry = l.has(attribute::id_ry);
  if (!has_rx && !has_ry) {
    p.add_rect({x, y, x + w, y + h});
    return;
  }
  float rx = has_rx ? l.x(attribute::id_rx) : l.y(attribute::id_ry);
  float ry = has_ry ? l.y(attribute::id_ry) : rx;
  const gool::sizef radii[4] = {{rx, ry}, {rx, ry}, {rx, ry}, {rx, ry}};
  p.add_rounded_rect({x, y}, {w, h}, radii);
}

// Two half arcs about the centre, from its left to its right and back.
void svg_build_oval(gool::path& p, float cx, float cy, float rx, float ry) {
  p.start_figure({cx - rx, cy});
  p.arc_to({cx + rx, cy}, {rx, ry}, 0, false, true, false);
  p.arc_to({cx - rx, cy}, {rx, ry}, 0, false, true, false);
  p.close_figure();
}

// One point of "points": two lengths, horizontal then vertical.
bool svg_parse_point(svg_lengths& l, tool::wchars& s, gool::pointf& out) {
  auto skip = [&] {
    while (!s.empty() && (s.first() == u' ' || s.first() == u',' || s.first() == u'\t' || s.first() == u'\n' ||
                          s.first() == u'\r'))
      s.prune(1);
  };
  skip();
  length x = length::parse_prefix(s);
  if (x.is_undefined()) return false;
  skip();
  length y = length::parse_prefix(s);
  if (y.is_undefined()) return false;
  out = {l.of(x, true), l.of(y, false)};
  return true;
}

void svg_build_poly(svg_lengths& l, gool::path& p, bool closed) {
  tool::ustring text = l.attributes().get(attribute::id_points);
  tool::wchars s(text.c_str(), text.length());
  gool::pointf first, at;
  if (!svg_parse_point(l, s, first)) return;
  p.start_figure(first);
  while (svg_parse_point(l, s, at)) p.line_to(at);
  if (closed || (at.x == first.x && at.y == first.y)) p.close_figure();
}

// The shape of a tag from an attribute list; false for tags that have none.
bool svg_build_shape(view* v, element& e, int32_t tag, const attribute_list& a, gool::size reference,
                     block_svg_element::layout_data& d) {
  if (tag < tag::id_path || tag > tag::id_polygon) return false;
  d.geometry = gool::application::current() ? gool::application::current()->create_path() : nullptr;
  if (!d.geometry) return false;
  gool::path& p = *d.geometry;
  svg_lengths l(v, e, a, reference);
  const style& s = *e.get_style(v);
  switch (tag) {
    case tag::id_path: {
      p.set_even_odd(svg_even_odd(s));
      tool::ustring text = a.get(attribute::id_d);
      p.parse_svg_path(tool::wchars(text.c_str(), text.length()));
      break;
    }
    case tag::id_rect: svg_build_rect(l, p); break;
    case tag::id_circle: {
      float r = l.x(attribute::id_r);
      svg_build_oval(p, l.x(attribute::id_cx), l.y(attribute::id_cy), r, r);
      break;
    }
    case tag::id_ellipse:
      svg_build_oval(p, l.x(attribute::id_cx), l.y(attribute::id_cy), l.x(attribute::id_rx), l.y(attribute::id_ry));
      break;
    case tag::id_line:
      p.start_figure({l.x(attribute::id_x1), l.y(attribute::id_y1)});
      p.line_to({l.x(attribute::id_x2), l.y(attribute::id_y2)});
      break;
    default:
      p.set_even_odd(svg_even_odd(s));
      svg_build_poly(l, p, tag == tag::id_polygon);
      break;
  }
  return true;
}

// Follows "use" references to a shape and builds it from the merged attributes; the placed
// copy is moved by every "use" on the way. A chain that returns to an element it passed, or
// runs past its hop limit, builds nothing.
void svg_build_use(view* v, element& use, element& root, gool::size reference, block_svg_element::layout_data& d) {
  attribute_list merged;
  element* at = &use;
  element* passed[svg_use_max_hops + 1] = {&use};
  gool::pointf shift{};
  for (int hop = 1; hop <= svg_use_max_hops; ++hop) {
    // A "use" places the copy with its "x" and "y"; they never reach the shape's own.
    svg_lengths own(v, use, at->attributes, reference);
    shift = {shift.x + own.x(attribute::id_x), shift.y + own.y(attribute::id_y)};
    merged.merge(at->attributes);
    merged.remove(attribute::id_x);
    merged.remove(attribute::id_y);
    tool::ustring href = at->attributes.get(svg_href_id());
    if (href.length() < 2 || href[0] != u'#') return;
    element* target = svg_find_by_id(root, tool::wchars(href.c_str() + 1, href.length() - 1));
    if (!target) return;
    for (int i = 0; i < hop; ++i)
      if (passed[i] == target) return;
    passed[hop] = target;
    if (target->tag_id() != uint32_t(tag::id_use)) {
      merged.merge(target->attributes);
      if (!svg_build_shape(v, use, int32_t(target->tag_id()), merged, reference, d)) return;
      gool::affine_matrix place{1, 0, 0, 1, shift.x, shift.y};
      place.multiply(d.matrix);
      d.matrix = place;
      return;
    }
    at = target;
  }
}

}  // namespace

gool::affine_matrix svg_style_matrix(view* v, element& e, const style& s) {
  gool::affine_matrix m;
  if (!s.transforms) return m;
  const auto& items = s.transforms->items;
  for (size_t i = items.length(); i-- > 0;)
    if (items[i]) items[i]->apply(v, &e, m);
  return m;
}

element* svg_find_by_id(element& root, tool::wchars id) {
  if (id.empty()) return nullptr;
  document* d = root.is_document() ? static_cast<document*>(&root) : root.get_owner_document();
  return d ? d->find_by_id(id) : root.find_by_id(id);
}

float svg_user_length(view* v, element& e, uint32_t id, bool horizontal) {
  svg_root_data* root_data = nullptr;
  if (!find_svg_root(&e, &root_data)) return 0;
  gool::size reference{int(std::fabs(root_data->viewbox_width)), int(std::fabs(root_data->viewbox_height))};
  svg_lengths l(v, e, e.attributes, reference);
  return l.along(id, horizontal);
}

block_svg_element::layout_data* svg_element_data(view* v, element& e) {
  if (!block_svg_element::data_of(e)) e.ensure_layout(v);
  return block_svg_element::data_of(e);
}

void build_svg_geometry(view* v, element& e) {
  auto* d = svg_element_data(v, e);
  const style* s = e.get_style(v);
  if (!d || !s) return;
  if (!d->dirty && d->built_style && (d->built_style.ptr() == s || style::equals(*d->built_style, *s))) return;
  d->built_style = const_cast<style*>(s);
  d->dirty = false;
  d->matrix = svg_style_matrix(v, e, *s);
  svg_root_data* root_data = nullptr;
  element* root = find_svg_root(&e, &root_data);
  if (!root) return;
  gool::size reference{int(std::fabs(root_data->viewbox_width)), int(std::fabs(root_data->viewbox_height))};
  int32_t tag = int32_t(e.tag_id());
  if (tag == tag::id_use)
    svg_build_use(v, e, *root, reference, *d);
  else if (!svg_build_shape(v, e, tag, e.attributes, reference, *d) && tag != tag::id_g && tag != tag::id_switch)
    return;
  svg_apply_paint_style(v, e, *d, *s);
}

}  // namespace html
