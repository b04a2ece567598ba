// One background or foreground image layer in a box: the image (the element's, replaced by its
// mapping, or the layer's own), its frame, the positioning and sizing areas its attachment
// names, its size (cover, contain, lengths, keep-ratio), its offsets, and the drawing by repeat
// mode: once, tiled on one or both axes, stretched, or expanded by nine parts.
#include <algorithm>
#include <cmath>

#include "gool/animated_image.h"
#include "gool/graphics.h"
#include "gool/image.h"
#include "gool/resolution_provider.h"
#include "html/css/pixels.h"
#include "html/layout/layout_data.h"
#include "html/markup/tags.h"
#include "html/paint/box_paint.h"
#include "html/style/style.h"
#include "tool/format/saturate.h"

namespace html {

namespace {

// These codes occupy the low four bits of the layer's repeat value; the keep-ratio and stretch
// flags lie above them, so layer_draw masks with 0xF before choosing a mode.
enum layer_repeat_code : int32_t {
  layer_no_repeat = 0, layer_repeat = 1, layer_repeat_x = 2, layer_repeat_y = 3, layer_stretch = 4, layer_expand = 5,
};
enum layer_attachment_code : int32_t { layer_scroll = 0, layer_fixed = 1, layer_local = 2 };
constexpr int32_t layer_keep_ratio = 0x8000;
// Compared as a length keyword in size_layer, where it scales the natural size by resolution / 96:
// 100 pixels become 150 at 144.
constexpr int32_t layer_ui_scale = 16;
// Stretch bits of expand: left, top, right, bottom, centre.
constexpr int32_t layer_stretch_left = 0x10, layer_stretch_top = 0x20, layer_stretch_right = 0x40,
                  layer_stretch_bottom = 0x80, layer_stretch_centre = 0x100;

// Restores the graphics' current style and element when the layer is done.
class layer_current_scope {
public:
  // The initialisers save the old style and element before the body replaces them, and the
  // destructor puts them back on every return path. Copying is deleted because a second owner
  // would restore them again.
  layer_current_scope(gool::graphics* gx, const style* s, const element* e)
      : gx_(gx), style_(gx->current_style), element_(gx->current_element) {
    gx->current_style = s;
    gx->current_element = e;
  }
  ~layer_current_scope() {
    gx_->current_style = style_;
    gx_->current_element = element_;
  }
  layer_current_scope(const layer_current_scope&) = delete;
  layer_current_scope& operator=(const layer_current_scope&) = delete;

private:
  gool::graphics* gx_;
  const html::style* style_;
  const html::element* element_;
};

// An animated image's frame for the element: an explicit frame selected first (-1 the last,
// -2 the one shown now); the image itself when it does not animate.
tool::handle<gool::image> layer_frame(tool::handle<gool::image> img, int32_t frame, element* e) {
  auto* animated = dynamic_cast<gool::animated_image*>(img.ptr());
  if (!animated) return img;
  // Frame 0 or an unset frame selects nothing and leaves the current one showing.
  if (int_is_set(frame) && frame != 0) {
    int64_t index = frame;
    // index counts from 1: with 8 frames, -1 becomes 8 and seeks position 7. For -2 it resolves to
    // the frame already shown, or to 0 without a state; anything below 1 seeks nothing.
    if (frame == -1) index = int64_t(animated->frames().length);
    else if (frame == -2) index = animated->state_for(e) ? animated->state_for(e)->index + 1 : 0;
    if (index >= 1) animated->seek_frame(int(std::min<int64_t>(index, INT32_MAX)) - 1, e);
  }
  // Without a current frame for the element, the first frame is drawn instead.
  if (tool::handle<gool::bitmap> current = animated->get_current_frame(e)) return current.ptr();
  return animated->first_frame();
}

// A flex length has no use as an image size here, so it counts as auto like an absent one.
bool layer_size_auto(const length& l) {
  return l.is_undefined() || l.is_keyword(length::kw_auto) || l.unit() == length::flex;
}

bool layer_position_given(const length& l) { return !l.is_undefined() && !l.is_keyword(length::kw_auto); }

// Infinite or NaN sizes, such as from a division, become 0 and negative ones too, so later
// arithmetic works on bounded values.
double layer_bounded(double x) {
  return std::isfinite(x) ? std::clamp(x, 0.0, double(paint_length_limit)) : 0.0;
}

// The bound is applied before the cast because a double outside int's range has no defined
// conversion. It is wider than the limit for single lengths, leaving room for sums of edge, offset
// and size.
int layer_int(double x) { return int(std::clamp(x, -double(paint_length_limit) * 4, double(paint_length_limit) * 4)); }

gool::rect layer_view_rect(view* v, element* e) {
  pixels measure(v, e);
  gool::size s = measure.provider().get_viewport_size();
  return {0, 0, s.width, s.height};
}

// The placement a layer is drawn with.
struct layer_placement {
  gool::rect positioning;  // A: what positions resolve against
  gool::rect box;          // F: where the image repeats and stretches
  gool::rect sizing;       // I: what cover and contain fit
  double width = 0, height = 0;
  double ox = 0, oy = 0, rx = 0, by = 0;
};

// Fills the three rectangles that the sizing and offset steps read. A scrolling layer uses the box
// for all of them; a fixed one positions against the view but still paints in the element's box.
void layer_areas(view* v, element* e, bool own, const image_layer& layer, const gool::rect& box, layer_placement& p) {
  p.positioning = p.box = box;
  if (layer.attachment == layer_fixed) {
    p.positioning = layer_view_rect(v, e);
  } else if (layer.attachment == layer_local && e) {
    scroll_info s;
    e->get_scroll_info(v, s);
    gool::rect viewport = e->get_viewport_rect(v);
    gool::point at = e->get_position_in_view(v);
    int vw = std::abs(viewport.width()), vh = std::abs(viewport.height());
    p.positioning = {at.x, at.y, at.x + vw, at.y + vh};
    // The painted box moves with the scroll position and spans at least the viewport. At (10, 10)
    // with a 100 by 100 viewport, content 300 high and a scroll of 40, it runs from y = -30 to
    // 270.
    p.box = {at.x - s.position.x, at.y - s.position.y, at.x - s.position.x + std::max(vw, s.content.width()),
             at.y - s.position.y + std::max(vh, s.content.height())};
  } else if (own && layer.clip == paint_content_box) {
    // own already implies a non-null element, so e needs no test here. Only the positioning area
    // takes the viewport's size; the painted box stays.
    gool::rect viewport = e->get_viewport_rect(v);
    p.positioning = {box.left, box.top, box.left + viewport.width(), box.top + viewport.height()};
  }
  // Taken after the attachment cases because local scrolling changes the box. For html and body,
  // cover and contain fit the view instead.
  p.sizing = p.box;
  if (e && (e->tag_id() == tag::id_html || e->tag_id() == tag::id_body)) p.sizing = layer_view_rect(v, e);
}

void size_layer(view* v, element* e, const image_layer& layer, gool::size natural, layer_placement& p) {
  double w = natural.width, h = natural.height;
  const length &sw = layer.size[0], &sh = layer.size[1];
  // With both sizes auto the natural size stands, subject only to keep-ratio and the bounds below.
  if (!layer_size_auto(sw) || !layer_size_auto(sh)) {
    double r = h != 0 ? w / h : 1;
    double wi = p.sizing.width(), hi = p.sizing.height();
    double ri = hi != 0 ? wi / hi : 1;
    if (sw.is_keyword(length::kw_cover)) {
      // r and ri are width over height of image and area. A relatively narrow image takes the full
      // width and overflows in height: 100 by 100 over 200 by 100 gives 200 by 200. The added 0.5
      // rounds the derived side once layer_int truncates it.
      if (r <= ri) w = wi, h = r != 0 ? wi / r + 0.5 : hi;
      else w = hi * r + 0.5, h = hi;
    } else if (sw.is_keyword(length::kw_contain)) {
      // The same test picks the opposite side, so the image stays inside: 100 by 100 in 200 by 100
      // remains 100 by 100.
      if (r <= ri) w = hi * r, h = hi;
      else w = wi, h = r != 0 ? wi / r : hi;
    } else {
      // Explicit lengths resolve against the painted box, not the sizing area that cover and
      // contain use.
      gool::size base{p.box.width(), p.box.height()};
      gool::point dpi = pixels(v, e).provider().get_resolution();
      if (sw.is_keyword(layer_ui_scale)) w = w * dpi.x / 96.0;
      else if (!layer_size_auto(sw)) w = paint_pixels(v, e, sw, base, true);
      if (sh.is_keyword(layer_ui_scale)) h = h * dpi.y / 96.0;
      else if (!layer_size_auto(sh)) h = paint_pixels(v, e, sh, base, false);
      // The single auto side follows the natural ratio: a 300 by 150 image given width 100 gets
      // height 50. A ratio of 0 leaves the height alone, avoiding a division by zero.
      if (layer_size_auto(sw)) w = h * r;
      else if (layer_size_auto(sh) && r != 0) h = w / r;
    }
  }
  // The unset marker is excluded first because its bits are not flags. The smaller of the two
  // scales fits the image, growing or shrinking it: 400 by 100 in a box of 200 by 100 becomes 200
  // by 50.
  if (layer.repeat != style::unset && (layer.repeat & layer_keep_ratio) && w > 0 && h > 0) {
    double s = std::min(std::abs(p.box.width()) / w, std::abs(p.box.height()) / h);
    w *= s, h *= s;
  }
  p.width = layer_bounded(w);
  p.height = layer_bounded(h);
}

void layer_offsets(view* v, element* e, const image_layer& layer, bool scalable, layer_placement& p) {
  // Needs the final image size, so size_layer must have run before.
  image_position_pixels measure(v, e, layer_int(p.width), layer_int(p.height));
  measure.reference_width = p.positioning.width();
  measure.reference_height = p.positioning.height();
  auto at = [&](int side) {
    measure.value = layer.position[side];
    // Sides are ordered left, top, right, bottom, so even indices are horizontal.
    double px = side % 2 == 0 ? measure.width() : measure.height();
    return std::isfinite(px) ? std::clamp(px, -double(paint_length_limit), double(paint_length_limit)) : 0.0;
  };
  // Per axis: the start side's length, or the end side's measured from the far edge.
  auto axis = [&](int start, int end, double extent, double image, double& offset, double& far) {
    bool from_start = layer_position_given(layer.position[start]), from_end = layer_position_given(layer.position[end]);
    if (from_start) offset = at(start);
    // The far distance is kept only when both sides are given. With the end side alone the offset
    // is computed back from it: extent 300, image 100 and right 20 give 180. With neither side
    // given both stay 0.
    if (from_start && from_end) far = at(end);
    else if (from_end) offset = (std::abs(extent) - image) - at(end);
  };
  axis(0, 2, p.positioning.width(), p.width, p.ox, p.rx);
  axis(1, 3, p.positioning.height(), p.height, p.oy, p.by);
  // Images that are not vectors start on whole pixels; vector images keep fractional offsets.
  if (!scalable) p.ox = std::trunc(p.ox), p.oy = std::trunc(p.oy), p.rx = std::trunc(p.rx), p.by = std::trunc(p.by);
}

gool::rectf layer_rectf(double l, double t, double r, double b) { return {float(l), float(t), float(r), float(b)}; }

gool::rect layer_rect_of(const gool::rectf& r) { return {layer_int(r.left), layer_int(r.top), layer_int(r.right), layer_int(r.bottom)}; }

// Draws the image by the repeat mode; returns the destination it covered.
gool::rectf layer_draw(gool::graphics* gx, gool::image* img, const image_layer& layer, const gool::rect& box,
                       const layer_placement& p, gool::size source) {
  const gool::rect &a = p.positioning, &f = p.box;
  int32_t repeat = layer.repeat == style::unset ? 0 : layer.repeat;
  gool::rect src{0, 0, source.width, source.height};
  gool::point offset{layer_int(p.ox), layer_int(p.oy)};
  gool::size tile{layer_int(p.width), layer_int(p.height)};
  int w = tile.width, h = tile.height;
  switch (repeat & 0xF) {
    case layer_repeat: {
      // A fixed layer tiles over the view and is clipped to the element's box; the others tile
      // over the box and are clipped to the positioning area.
      bool fixed = layer.attachment == layer_fixed, local = layer.attachment == layer_local;
      const gool::rect& over = fixed ? a : f;
      paint_clip clip(gx, fixed ? f : a, fixed || local);
      img->draw_tiled(gx, over, src, offset, tile);
      return layer_rectf(over.left, over.top, over.right, over.bottom);
    }
    case layer_repeat_x:
    case layer_repeat_y: {
      bool across = (repeat & 0xF) == layer_repeat_x, fixed = layer.attachment == layer_fixed;
      gool::rect over;
      // The strip is one tile thick. When not fixed it is already moved across its axis: top 50,
      // offset 10 and tile height 20 give a strip from 60 to 80.
      if (across) over = fixed ? gool::rect{a.left, a.top, a.right, a.top + h} : gool::rect{f.left, f.top + offset.y, f.right, f.top + offset.y + h};
      else over = fixed ? gool::rect{a.left, a.top, a.left + w, a.bottom} : gool::rect{f.left + offset.x, f.top, f.left + offset.x + w, f.bottom};
      // Only the offset along the repeat axis is passed for such a strip, since the other is in
      // its position and would count twice. A fixed strip starts at the view's edge and takes
      // both.
      gool::point shift = fixed ? offset : across ? gool::point{offset.x, 0} : gool::point{0, offset.y};
      paint_clip clip(gx, box);
      img->draw_tiled(gx, over, src, shift, tile);
      return layer_rectf(over.left, over.top, over.right, over.bottom);
    }
    case layer_stretch: {
      // Here the offsets are insets from each edge: a box from 0 to 200 with left 10 and right 20
      // is filled from 10 to 180. Insets that cross leave an empty rectangle, which is not drawn.
      gool::rectf d = layer_rectf(f.left + p.ox, f.top + p.oy, f.right - p.rx, f.bottom - p.by);
      if (repeat & layer_keep_ratio) d = layer_rectf(f.left + p.ox, f.top + p.oy, f.left + p.ox + p.width, f.top + p.oy + p.height);
      if (!d.is_empty()) gx->draw_image_in_rect(img, d);
      return d;
    }
    case layer_expand: {
      // In this mode the four offsets are the margins cutting the image into nine parts. The top
      // and bottom bits govern horizontal stretching, the left and right bits vertical stretching.
      gool::nine_part parts{layer_int(p.ox), layer_int(p.oy), layer_int(p.rx), layer_int(p.by)};
      parts.horizontal_mode = repeat & (layer_stretch_top | layer_stretch_bottom) ? gool::nine_part::stretch : 1;
      parts.vertical_mode = repeat & (layer_stretch_left | layer_stretch_right) ? gool::nine_part::stretch : 1;
      parts.center_mode = repeat & layer_stretch_centre ? gool::nine_part::stretch : 1;
      paint_clip clip(gx, a, layer.attachment == layer_local);
      img->draw_nine_part(gx, f, parts, {0, 0, img->get_size().width, img->get_size().height});
      return layer_rectf(f.left, f.top, f.right, f.bottom);
    }
    default: {
      if (layer.attachment == layer_fixed) {
        // The positioning area starts at the view's origin, so the offsets are already final
        // coordinates and the box's corner is not added.
        gool::rectf d = layer_rectf(p.ox, p.oy, p.ox + p.width, p.oy + p.height);
        paint_clip clip(gx, p.sizing);
        gx->draw_image_in_rect(img, d);
        return d;
      }
      gool::rectf d = layer_rectf(f.left + p.ox, f.top + p.oy, f.left + p.ox + p.width, f.top + p.oy + p.height);
      // Tells whether the image lies wholly in the positioning area; the result is passed to the
      // clip, negated.
      bool inside = d.left >= a.left && d.top >= a.top && d.right <= a.right && d.bottom <= a.bottom;
      paint_clip clip(gx, box, !inside);
      gx->draw_image_in_rect(img, d);
      return d;
    }
  }
}

// The foreground image's box relative to the content origin, for hit tests.
void layer_record_foreground(view* v, element* e, const image_layer& layer, const gool::rect& box, const gool::rectf& d) {
  if (!e->has_layout_data()) return;
  gool::rect area = paint_area(v, e, layer.clip);
  gool::rect r = layer_rect_of(d);
  // Subtracting the box's corner and adding the area's moves each side to the content origin:
  // image left 110, box left 100 and area left -5 give 5.
  int32_t sides[4] = {r.left - box.left + area.left, r.top - box.top + area.top, r.right - box.left + area.left,
                      r.bottom - box.top + area.top};
  // The fields hold 16 bits, so far sides are pinned to the range ends instead of wrapping: 40000
  // is stored as 32767.
  for (int i = 0; i < 4; ++i) e->layout->foreground_box[i] = int16_t(std::clamp(sides[i], -32768, 32767));
}

}  // namespace

void style::draw_image_layer(view* v, gool::graphics* gx, const image_layer& layer, const gool::rect& box,
                             bool foreground, element* e) const {
  // When this is the element's own style for the view, the element's image replaces the layer's,
  // even if it is null, and then nothing is drawn.
  bool own = e && e->get_style(v) == this;
  tool::handle<gool::image> img = layer.image.get_image();
  if (own) img = foreground ? e->foreground_image(v) : e->background_image(v);
  if (!img) return;
  layer_current_scope current(gx, this, e);
  // The transformation comes before the frame choice, so the frame is taken from the filtered
  // image, and the natural size below is that of the frame.
  if (layer.transformation) img = img->get_filtered(layer.transformation.ptr());
  img = layer_frame(img, layer.image_frame, e);
  if (!img) return;
  gool::size natural = img->get_size();
  layer_placement p;
  // The order matters: sizes are fitted to the areas, and offsets need both areas and sizes.
  layer_areas(v, e, own, layer, box, p);
  size_layer(v, e, layer, natural, p);
  layer_offsets(v, e, layer, img->is_vector(), p);
  // A bitmap is sampled from its whole natural area; other images use the computed size as their
  // source.
  gool::size source = img->is_bitmap() ? natural : gool::size{layer_int(p.width), layer_int(p.height)};
  gool::rectf drawn = layer_draw(gx, img.ptr(), layer, box, p, source);
  if (foreground && e) layer_record_foreground(v, e, layer, box, drawn);
}

}  // namespace html
