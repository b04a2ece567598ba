// Outlines outside the border box: straight bands (solid, dotted, dashed), a rounded ring, a
// glow made like a box shadow, and the two hatch patterns tinted with the outline colour.
#include <algorithm>
#include <cmath>
#include <mutex>

#include "gool/application.h"
#include "gool/bitmap.h"
#include "gool/graphics.h"
#include "gool/image.h"
#include "gool/image_filters.h"
#include "gool/path.h"
#include "html/dom/element.h"
#include "html/paint/box_paint.h"
#include "html/paint/box_shadow.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

namespace {

// Any other set value, 1 for instance, is drawn as a solid outline by the final branch of
// outline_bands.
enum outline_style_code : int32_t {
  outline_none = 0, outline_dotted = 2, outline_dashed = 3, outline_glow = 9, outline_nwse_hatch = 10, outline_nesw_hatch = 11,
};

// The built-in hatch picture, read once by whichever thread comes first; a picture that cannot
// be read is asked for again next time.
tool::handle<gool::image> outline_hatch(gool::application* app, bool nwse) {
  // The pictures are shared by all threads, so the slot is tested, filled and copied into the
  // returned handle while the lock is held.
  static std::mutex lock;
  static tool::handle<gool::image> pictures[2];
  std::lock_guard<std::mutex> hold(lock);
  tool::handle<gool::image>& slot = pictures[nwse ? 0 : 1];
  if (!slot && app) {
    tool::bytes data = app->get_builtin_resource(nwse ? u"nwse-hatch.png" : u"nesw-hatch.png");
    if (!data.empty()) slot = gool::image::create_from_bytes(data, tool::chars("hatch.png"), nullptr);
  }
  return slot;
}

// The shift moves all four edges alike, so the size stays the same.
gool::rectf outline_rectf(const gool::rect& r, float shift = 0) {
  return {r.left + shift, r.top + shift, r.right + shift, r.bottom + shift};
}

// The outline width becomes the shadow's blur and the offset its spread, so the glow starts from
// the element's box and not from the inner and outer rectangles the other kinds use.
void outline_paint_glow(view* v, gool::graphics* gx, const gool::rect& box, element* e, const style& s, int w, int off,
                  gool::argb color) {
  gool::size size{std::abs(box.width()), std::abs(box.height())};
  box_shadow_request r;
  r.blur = w;
  r.spread = off;
  r.color = color;
  corner_radius radii[4];
  if (s.resolve_corner_radii(v, e, radii[0], radii[1], radii[2], radii[3], size))
    for (int c = 0; c < 4; ++c) r.radii[c * 2] = radii[c].x, r.radii[c * 2 + 1] = radii[c].y;
  bool ignored = false;
  // The shadow key bounds blur, spread and radii; the glow decides its own size.
  box_shadow_params key = box_shadow_key(r, ignored);
  // A negative offset can cancel the width: blur 4 with spread -4 leaves nothing to paint.
  if (key.blur + key.spread < 1) return;
  int64_t ext = (3 * int64_t(key.blur)) / 2;
  const int32_t* k = key.radii;  // pairs: top-left, top-right, bottom-right, bottom-left
  // The smallest bitmap that holds the blur and the larger corner radius on each side. With blur
  // 10 and all radii 6, ext is 15 and the need is 30 + 2 + 6 + 6 = 44. A box at least 52 wide and
  // high then gets a 52 by 52 bitmap that is stretched, so boxes of many sizes share one cache
  // entry; a smaller box gets a bitmap of its own size.
  int64_t w_need = std::llabs(2 * ext + 2 + std::max(k[2], k[4]) + std::max(k[0], k[6]));
  int64_t h_need = std::llabs(2 * ext + 2 + std::max(k[1], k[3]) + std::max(k[7], k[5]));
  bool stretchable = w_need + 8 <= size.width && h_need + 8 <= size.height;
  key.width = stretchable ? int32_t(w_need + 8) : size.width;
  key.height = stretchable ? int32_t(h_need + 8) : size.height;
  box_shadow_cache own;
  // Without a view the bitmap comes from a local cache that lives until this call returns.
  box_shadow_cache& cache = v ? v->box_shadows : own;
  if (tool::handle<gool::shadow_bitmap> b = cache.get_outer(gx->get_application(), key, stretchable))
    draw_shadow_bitmap(gx, box, b.ptr(), stretchable);
}

// The ring between the outer and the inner rectangle filled with the hatch tinted by the colour.
void outline_hatched(gool::graphics* gx, const gool::rect& outer, const gool::rect& inner, bool nwse, gool::argb color) {
  tool::handle<gool::image> hatch = outline_hatch(gx->get_application(), nwse);
  if (!hatch || !hatch->is_bitmap()) return;
  // The hatch is shared by later outlines, so a copy is tinted; colouring the original would carry
  // this colour into the next one.
  tool::handle<gool::bitmap> tinted(new gool::bitmap(*static_cast<gool::bitmap*>(hatch.ptr())));
  gool::image_filter_colorize(color).apply(*tinted);
  tool::handle<gool::path> ring = gx->create_path();
  if (!ring) return;
  // Both rectangles are traced in the same direction, so only the even-odd rule leaves the inner
  // one unfilled.
  ring->set_even_odd(true);
  for (const gool::rect& r : {outer, inner}) {
    ring->move_to({float(r.left), float(r.top)});
    ring->line_to({float(r.right), float(r.top)});
    ring->line_to({float(r.right), float(r.bottom)});
    ring->line_to({float(r.left), float(r.bottom)});
    ring->close_figure();
  }
  gx->fill_path_image(ring.ptr(), tinted.ptr());
}

void outline_rounded(view* v, gool::graphics* gx, const gool::rect& outer, const gool::rect& inner, element* e,
                     const style& s, int w, int off, gool::argb color) {
  corner_radius radii[4];
  s.resolve_corner_radii(v, e, radii[0], radii[1], radii[2], radii[3], {outer.width(), outer.height()});
  gool::sizef outer_radii[4], inner_radii[4];
  for (int c = 0; c < 4; ++c) {
    // Radii grow with the distance from the border box: radius 8, offset 2 and width 3 give 13
    // outside and 10 inside. A strongly negative offset stops at 0, a square corner.
    float rx = float(std::max(0, radii[c].x + off + w)), ry = float(std::max(0, radii[c].y + off + w));
    outer_radii[c] = {rx, ry};
    inner_radii[c] = {std::max(rx - float(w), 0.0f), std::max(ry - float(w), 0.0f)};
  }
  tool::handle<gool::path> ring = gx->create_path();
  if (!ring) return;
  ring->set_even_odd(true);
  // Both rectangles take the same shift, which keeps the ring's thickness.
  float shift = gx->is_gdi() ? -0.5f : 0.0f;
  gool::rectf o = outline_rectf(outer, shift), in = outline_rectf(inner, shift);
  ring->add_rounded_rect({o.left, o.top}, {o.width(), o.height()}, outer_radii);
  // A negative offset can shrink the inner rectangle to nothing; the outer shape is then filled
  // whole.
  if (!in.is_empty()) ring->add_rounded_rect({in.left, in.top}, {in.width(), in.height()}, inner_radii);
  gx->fill_path_color(ring.ptr(), color);
}

// Four bands: the top and bottom ones take the corners, so that a translucent colour is laid
// once everywhere.
void outline_bands(gool::graphics* gx, const gool::rect& outer, const gool::rect& inner, int w, int32_t kind,
                   gool::argb color) {
  // The order matters: the loop below treats the first two bands as vertical and the last two as
  // horizontal. For an outer rectangle of 100 by 50 at the origin and width 4, the left band spans
  // y 4 to 46 and the top band x 0 to 100.
  const gool::rect bands[4] = {{outer.left, inner.top, inner.left, inner.bottom},
                               {outer.right - w, inner.top, outer.right, inner.bottom},
                               {outer.left, outer.top, outer.right, inner.top},
                               {outer.left, inner.bottom, outer.right, outer.bottom}};
  for (int i = 0; i < 4; ++i) {
    if (kind == outline_dotted || kind == outline_dashed) {
      // At width 3, dots are 3 long and repeat every 6; dashes are 9 long and repeat every 15,
      // leaving gaps of 6.
      int dash = kind == outline_dotted ? w : 3 * w, period = kind == outline_dotted ? 2 * w : 5 * w;
      if (i < 2) gx->draw_dashes_vertical(bands[i], color, dash, period);
      else gx->draw_dashes_horizontal(bands[i], color, dash, period);
    } else {
      gx->fill_rect_color(bands[i], color);
    }
  }
}

}  // namespace

// The border box is taken in the element's own coordinates and then moved to the origin, the
// element's position in the graphics' space.
void element::draw_own_outline(view* v, gool::graphics* gx, gool::point origin) {
  const style* s = get_style(v);
  if (!s || !int_is_set(s->outline_style) || s->outline_style == outline_none) return;
  s->draw_outline_box(v, gx, paint_moved(border_box(v, 0), origin), this);
}

// Settles width, colour and offset once, then hands over to one painter by kind. Glow and hatches
// are chosen before the corner radii are looked at, so a hatched ring keeps square corners.
void style::draw_outline_box(view* v, gool::graphics* gx, const gool::rect& box, element* e) const {
  gool::size size{box.width(), box.height()};
  // Width and offset are each held to a quarter of the length limit, so together they move an edge
  // by at most half of it.
  int w = std::min(paint_pixels(v, e, outline_width, size, true), paint_length_limit / 4);
  if (w < 1) return;
  gool::argb color = gool::resolve_color(outline_color == gool::color_unset ? this->color : outline_color);
  // Scales only the alpha: 255 at opacity 128 becomes 127. Full opacity skips the step, since the
  // shift by 8 would turn 255 into 254.
  if (int32_t o = opacity_or_opaque(opacity); o < 255)
    color = (color & 0xFFFFFFu) | ((((color >> 24) * uint32_t(o)) >> 8) << 24);
  if ((color >> 24) == 0) return;
  int off = outline_offset.is_undefined() ? 0 : std::clamp(paint_pixels(v, e, outline_offset, size, true),
                                                          -paint_length_limit / 4, paint_length_limit / 4);
  // With offset 2 and width 3, a box from 10 to 110 has its inner edges at 8 and 112 and its outer
  // ones at 5 and 115. A negative offset moves the outline inwards over the box.
  gool::rect inner = paint_grown(box, off), outer = paint_grown(inner, w);
  int32_t kind = outline_style;
  if (kind == outline_glow) return outline_paint_glow(v, gx, box, e, *this, w, off, color);
  if (kind == outline_nwse_hatch || kind == outline_nesw_hatch)
    return outline_hatched(gx, outer, inner, kind == outline_nwse_hatch, color);
  // The radii serve only as a test here; outline_rounded resolves them again for its ring. A
  // rounded box gets a solid ring for every kind left, dotted and dashed included.
  corner_radius radii[4];
  if (resolve_corner_radii(v, e, radii[0], radii[1], radii[2], radii[3], {outer.width(), outer.height()}))
    return outline_rounded(v, gx, outer, inner, e, *this, w, off, color);
  outline_bands(gx, outer, inner, w, kind, color);
}

}  // namespace html
