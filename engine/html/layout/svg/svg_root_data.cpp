// The SVG root's record: its size from "width" and "height" (or the computed sizes, else
// the viewbox's size or proportions, else 100 by 100), kept in device-independent units when the view scales; its viewbox and
// preserveAspectRatio; the matrix that maps user space onto the root's box; and the record of
// an image showing one element of its document.
#include "html/dom/svg_root_data.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gool/path.h"
#include "html/css/pixels.h"
#include "html/layout/kinds/block_svg.h"
#include "html/layout/layout_data.h"
#include "html/layout/layout_length.h"
#include "html/layout/svg/svg_paint.h"
#include "html/markup/attribute_names.h"
#include "html/view/view.h"
#include "tool/format/saturate.h"
#include "tool/text/ascii.h"

namespace html {

namespace {

constexpr float svg_default_size = 100;

gool::resolution_provider& svg_provider(view* v) {
  return v ? v->get_resolution_provider() : gool::default_resolution_provider();
}

uint32_t svg_preserve_aspect_ratio_id() {
  static const uint32_t id = attribute_id_of_cstr("preserveaspectratio");
  return id;
}

// The attribute as a length (bare numbers are dips), else the computed size, in pixels.
float svg_root_length(view* v, element& root, uint32_t id, const length& computed, bool horizontal) {
  pixels p(v, &root);
  p.value = root.attributes.get_length(id, computed, length::mode_dip);
  return horizontal ? p.width() : p.height();
}

// Four numbers separated by white space or commas; a missing one reads as 0.
void svg_read_viewbox(svg_root_data& d, const tool::ustring& text) {
  tool::wchars s(text.c_str(), text.length());
  float* fields[] = {&d.viewbox_x, &d.viewbox_y, &d.viewbox_width, &d.viewbox_height};
  for (float* f : fields) gool::svg_scan_number(s, *f);
}

// A viewbox of positive size reads the aspect from the element; otherwise both stay.
bool svg_apply_viewbox(svg_root_data& d, const element& viewbox_owner, const element& aspect_owner) {
  tool::ustring text;
  if (!viewbox_owner.attributes.try_get(attribute::id_viewbox, text)) return false;
  svg_read_viewbox(d, text);
  tool::ustring aspect;
  if (d.viewbox_width > 0 && d.viewbox_height > 0 && aspect_owner.attributes.try_get(svg_preserve_aspect_ratio_id(), aspect))
    d.aspect = svg_parse_aspect(tool::wchars(aspect.c_str(), aspect.length()));
  return true;
}

// A side that neither the attribute nor the style gives follows the viewbox: both sides
// missing take its size (user units are CSS pixels), one missing keeps its proportions, so
// that a drawing sized by its viewbox alone is not squeezed into the default square.
void svg_size_from_viewbox(svg_root_data& d) {
  if (!(d.viewbox_width > 0) || !(d.viewbox_height > 0) || !std::isfinite(d.viewbox_width) || !std::isfinite(d.viewbox_height))
    return;
  if (d.width > 0 && d.height > 0) return;
  if (d.width > 0) d.height = d.width * d.viewbox_height / d.viewbox_width;
  else if (d.height > 0) d.width = d.height * d.viewbox_width / d.viewbox_height;
  else d.width = d.viewbox_width, d.height = d.viewbox_height;
}

int32_t svg_whole(float v) { return int32_t(tool::saturate_to(v, -layout_length_max, layout_length_max)); }

}  // namespace

int32_t svg_parse_aspect(tool::wchars text) {
  std::u16string lower;
  for (char16_t c : text) lower.push_back(tool::ascii::to_lower(c));
  auto has = [&](const char16_t* word) { return lower.find(word) != std::u16string::npos; };
  if (has(u"none")) return svg_root_data::no_aspect;
  int32_t flags = has(u"slice") ? svg_root_data::slice : 0;
  flags |= has(u"xmin") ? svg_root_data::x_min : has(u"xmax") ? svg_root_data::x_max : svg_root_data::x_mid;
  flags |= has(u"ymin") ? svg_root_data::y_min : has(u"ymax") ? svg_root_data::y_max : svg_root_data::y_mid;
  return flags;
}

gool::affine_matrix svg_viewbox_transform(int32_t aspect, const gool::rectf& viewbox, const gool::rectf& viewport) {
  if (!(viewbox.right > viewbox.left) || !(viewbox.bottom > viewbox.top)) return {};
  float vw = viewbox.right - viewbox.left, vh = viewbox.bottom - viewbox.top;
  float pw = std::fabs(viewport.right - viewport.left), ph = std::fabs(viewport.bottom - viewport.top);
  float sx = pw / vw, sy = ph / vh, tx = viewport.left, ty = viewport.top;
  if (!(aspect & svg_root_data::no_aspect)) {
    float s = aspect & svg_root_data::slice ? std::max(sx, sy) : std::min(sx, sy);
    if (aspect & svg_root_data::at_most_one) s = std::min(s, 1.0f);
    if (aspect & svg_root_data::at_least_one) s = std::max(s, 1.0f);
    auto align = [](int32_t a, int32_t min_bit, int32_t max_bit, float room) {
      return a & max_bit ? room : a & min_bit ? 0 : room * 0.5f;
    };
    tx += align(aspect, svg_root_data::x_min, svg_root_data::x_max, pw - vw * s);
    ty += align(aspect, svg_root_data::y_min, svg_root_data::y_max, ph - vh * s);
    sx = sy = s;
  }
  return {sx, 0, 0, sy, tx - viewbox.left * sx, ty - viewbox.top * sy};
}

void svg_root_data::update(view* v, element& root) {
  const style* s = root.get_style(v);
  bool same_style = laid_out_style && s && (laid_out_style.ptr() == s || style::equals(*laid_out_style, *s));
  if (s && (dirty || !same_style)) {
    dirty = false;
    laid_out_style = const_cast<style*>(s);
    gool::pointf size = svg_provider(v).to_dips_f({svg_root_length(v, root, attribute::id_width, s->width, true),
                                                   svg_root_length(v, root, attribute::id_height, s->height, false)});
    width = size.x > 0 && std::isfinite(size.x) ? size.x : 0;
    height = size.y > 0 && std::isfinite(size.y) ? size.y : 0;
    bool has_viewbox = svg_apply_viewbox(*this, root, root);
    if (has_viewbox) svg_size_from_viewbox(*this);
    if (!(width > 0)) width = svg_default_size;
    if (!(height > 0)) height = svg_default_size;
    if (!has_viewbox) {
      viewbox_width = width;
      viewbox_height = height;
    }
  }
  // The intrinsic sizes follow the record just computed, not the one before it.
  if (!root.has_layout_data()) return;
  layout_data& d = *root.layout;
  d.min_content_width = d.min_content_height = 0;
  d.max_content_width = std::max(0, replaced(v, 0));
  d.max_content_height = std::max(0, replaced(v, 1));
}

int32_t svg_root_data::replaced(view* v, int axis) const {
  gool::point dpi = svg_provider(v).get_resolution();
  float d = float(axis == 0 ? dpi.x : dpi.y);
  if (d <= 0) d = 96;
  int32_t r = svg_whole(d * (axis == 0 ? width : height) / 96);
  return r > 0 ? r : INT32_MIN;
}

int32_t svg_root_data::replaced_width(view* v, element& root) {
  update(v, root);
  return replaced(v, 0);
}

int32_t svg_root_data::replaced_height(view* v, element& root) {
  update(v, root);
  return replaced(v, 1);
}

void svg_fragment_view::update_for_fragment(view* v, element& root, tool::wchars id) {
  block_svg::layout_data* doc = block_svg::data_of(root);
  if (!doc) return;
  doc->update(v, root);
  if (!dirty && laid_out_style == doc->laid_out_style) return;
  static_cast<svg_root_data&>(*this) = *doc;
  dirty = false;
  resolved = svg_find_by_id(root, id);
  if (!resolved) return;
  // An element without a viewbox of its own shows what it draws: its bounds in the user
  // space it is drawn in.
  if (!svg_apply_viewbox(*this, *resolved, root) && svg_element_data(v, *resolved)) {
    gool::rectf b = svg_child_bounds(v, *resolved);
    viewbox_x = b.left;
    viewbox_y = b.top;
    viewbox_width = b.right - b.left;
    viewbox_height = b.bottom - b.top;
  }
  width = doc->viewbox_width > 0 ? viewbox_width / doc->viewbox_width * doc->width : viewbox_width;
  height = doc->viewbox_height > 0 ? viewbox_height / doc->viewbox_height * doc->height : viewbox_height;
}

gool::affine_matrix svg_root_data::user_to_box(gool::sizef box) const {
  return svg_viewbox_transform(aspect, {viewbox_x, viewbox_y, viewbox_x + viewbox_width, viewbox_y + viewbox_height},
                               {0, 0, box.width, box.height});
}

}  // namespace html
