// Questions layout and painting ask of a computed style: the resolved horizontal alignment
// (start and end follow the direction, the mapping may mirror left and right), the vertical
// alignment of the content, whether the background covers the box opaquely (for painting) or
// the whole rectangle (for windows), and the loading of the images the style names.
#include "gool/image.h"
#include "html/css/pixels.h"
#include "tool/format/saturate.h"
#include "html/style/style.h"

namespace html {

namespace {

constexpr uint32_t mirrored_horizontal_group = 3;

// A layer image that covers the box: loaded, without transparency, and repeated, stretched or
// sized to cover.
bool layer_covers_opaquely(const image_layer& layer) {
  gool::image* img = layer.image.get_image();
  if (!img || !img->is_valid() || img->has_alpha()) return false;
  if (layer.repeat == 1 || layer.repeat == 4) return true;
  return layer.size[0].is_keyword(length::kw_cover) && layer.size[1].is_keyword(length::kw_cover);
}

int32_t corner_pixels(view* v, element* e, const length& l, gool::size box, bool horizontal) {
  pixels p(v, e);
  p.value = l;
  p.reference_width = box.width;
  p.reference_height = box.height;
  return tool::saturate_int32(tool::round_half_away(double(horizontal ? p.width() : p.height())));
}

bool is_nonzero_length(const length& l) { return !l.is_undefined() && l.stored() != 0; }

// A border side lets nothing through: none, zero wide, or solid in a colour that is not
// fully transparent.
bool border_side_is_opaque(const rect_style& r, int side) {
  int32_t st = r.border_style[side];
  if (!int_is_set(st) || st == 0) return true;
  if (!r.border_width[side].is_undefined() && r.border_width[side].stored() == 0) return true;
  gool::color_ref c = r.border_color[side];
  if (!color_is_set(c) || (gool::is_packed(c) && (c >> 24) == 0xFF)) return false;
  return st == 1;
}

// A loaded image without transparency, repeated in one of the modes (no modifier bits).
bool layer_fills_box(const image_layer& layer, std::initializer_list<int32_t> modes) {
  gool::image* img = layer.image.get_image();
  if (!img || img->has_alpha()) return false;
  for (int32_t mode : modes)
    if (layer.repeat == mode) return true;
  return false;
}

// A counted border side lets the background through where it is transparent, dashed or
// dotted; system colours always count as opaque.
bool border_side_lets_through(const rect_style& r, int side) {
  int32_t st = r.border_style[side];
  if (!int_is_set(st) || st == 0) return false;
  if (!r.border_width[side].is_undefined() && r.border_width[side].stored() == 0) return false;
  gool::color_ref c = r.border_color[side];
  if (!color_is_set(c) || (gool::is_packed(c) && (gool::resolve_color(c) >> 24) == 0)) return true;
  return st != 1;
}

}  // namespace

bool style::is_see_through() const {
  if (opacity_or_opaque(opacity) != 255) return true;
  bool opaque_color = color_is_set(background_color) && (gool::resolve_color(background_color) >> 24) == 0xFF;
  bool opaque_gradient = background_gradient && !background_gradient->stops.is_empty() &&
                         !background_gradient->has_transparency();
  if (!opaque_color && !opaque_gradient) {
    if (!layer_fills_box(background, {1, 4, 5})) return true;
    if (layer_fills_box(foreground, {1, 4})) return false;
  }
  for (int side = 0; side < 4; ++side)
    if (border_side_lets_through(*this, side)) return true;
  return false;
}

int style::get_horizontal_align() const {
  bool mirrored = ((mapping >> 27) & 7) == mirrored_horizontal_group;
  switch (horizontal_align) {
    case 1: return mirrored ? 3 : 1;
    case 2: return 2;
    case 3: return mirrored ? 1 : 3;
    case 5: return int_or_zero(direction) != 0 ? 3 : 1;
    case 6: return direction == 1 ? 1 : 3;
    default: return direction == 1 ? 3 : 1;
  }
}

int style::get_vertical_align(int default_value) const {
  if (content_vertical_align >= 1 && content_vertical_align <= 3) return content_vertical_align;
  if (int_is_set(content_vertical_align)) return default_value;
  if (display == display_inline || display == display_inline_block) return default_value;
  int32_t v = int_is_set(vertical_align) ? vertical_align : default_value;
  return v != 0 ? v : default_value;
}

bool style::has_opaque_background() const {
  if (opacity != style_marker::opacity_not_set && opacity != 255) return false;
  if (color_is_set(background_color) && (gool::resolve_color(background_color) >> 24) == 0xFF) return true;
  if (!layer_covers_opaquely(background)) return false;
  for (int corner = 0; corner < 4; ++corner)
    if (is_nonzero_length(border_radius[corner * 2]) && is_nonzero_length(border_radius[corner * 2 + 1])) return false;
  for (int side = 0; side < 4; ++side)
    if (!border_side_is_opaque(*this, side)) return false;
  return true;
}

bool style::resolve_corner_radii(view* v, element* e, corner_radius& top_left, corner_radius& top_right,
                                 corner_radius& bottom_right, corner_radius& bottom_left, gool::size box,
                                 uint8_t mask) const {
  corner_radius* corners[4] = {&top_left, &top_right, &bottom_right, &bottom_left};
  bool rounded = false;
  for (int c = 0; c < 4; ++c) {
    if (!(mask >> c & 1)) {
      *corners[c] = {};
      continue;
    }
    const length& x = border_radius[c * 2];
    const length& y = border_radius[c * 2 + 1];
    if (x.is_undefined()) continue;
    corners[c]->x = corner_pixels(v, e, x, box, true);
    if (corners[c]->x == 0 || y.is_undefined()) continue;
    corners[c]->y = corner_pixels(v, e, y, box, false);
    rounded |= corners[c]->y != 0;
  }
  if (rounded) fit_corner_radii(box, top_left, top_right, bottom_right, bottom_left);
  return rounded;
}

void style::load_images(view* v, element* e) const {
  if (list_style_image.rec) list_style_image.ensure_loaded(v, e);
  if (background.image.rec) background.image.ensure_loaded(v, e);
  if (foreground.image.rec) foreground.image.ensure_loaded(v, e);
}

}  // namespace html
