// Path images: building the path for a box, and drawing and tiling it in the colours of the
// element the graphics is painting.
#include "gool/path_image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gool/application.h"
#include "gool/bitmap.h"
#include "gool/graphics.h"

namespace gool {

namespace {

// Shared by both get_source methods; the units tag is what tells the two apart, string_path for a
// plain path and string_icon for a boxed one.
tool::value path_image_source_value(const tool::string& text, uint16_t units) {
  return tool::value::make_string_shared(
      tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(text.c_str()), text.length())), units);
}

// Truncated toward zero, within the int range; not-a-number reads as 0.
int path_image_whole(float v) {
  // Only not-a-number differs from itself. It must be caught first, because clamp passes it
  // through and converting it to int is undefined.
  if (!(v == v)) return 0;
  // The bound stays below the int maximum of 2147483647, which a float can't hold exactly and
  // would round up out of range.
  return int(std::clamp(v, -2.0e9f, 2.0e9f));
}

}  // namespace

tool::handle<bitmap> path_image::render_to_bitmap(const void*, size) { return nullptr; }

tool::value path_image::get_source() const { return path_image_source_value(source, tool::value::string_path); }

void path_image::drop_caches() {
  path_ = nullptr;
  path_application_ = nullptr;
}

tool::handle<path> path_image::get_path(application* app, size box, point origin) {
  if (path_ && box_dependent_ && (box != box_ || origin != origin_)) {
    path_ = nullptr;
    box_ = box;
    origin_ = origin;
  }
  // Resolved before the cache test, so a null argument and the current application share one
  // cached path.
  if (!app) app = application::current();
  if (path_ && path_application_ == app) return path_;
  path_ = app ? app->create_path() : nullptr;
  // Stored for comparison only. When no path could be made, path_ stays null and the next call
  // tries again.
  path_application_ = app;
  if (path_) {
    // Data with a syntax error answers false, so whatever was read before the error is kept as a
    // path that doesn't depend on the box.
    box_dependent_ = path_->parse_box_path(tool::chars(source.c_str(), source.length()), box_, origin);
    // Path data fills by the non-zero rule; a GDI+ path starts out, and resets to, even-odd.
    path_->set_even_odd(false);
  }
  return path_;
}

size path_image::get_intrinsic_size() const {
  auto self = const_cast<path_image*>(this);
  tool::handle<path> p = self->get_path(nullptr, {0, 0}, {0, 0});
  // The flag is tested after get_path because parsing sets it. Bounds are truncated, so a path
  // 10.7 wide reports 10.
  if (!p || box_dependent_) return {10, 10};
  rectf b = p->get_bounds();
  return {path_image_whole(b.right - b.left), path_image_whole(b.bottom - b.top)};
}

void path_image::draw(graphics* gx, rectf dst, rect, uint8_t opacity) {
  if (!gx) return;
  float dw = std::fabs(dst.right - dst.left), dh = std::fabs(dst.bottom - dst.top);
  tool::handle<path> p = get_path(gx->get_application(), {path_image_whole(dw), path_image_whole(dh)}, {0, 0});
  if (!p || !gx->current_style) return;
  rectf bounds = p->get_bounds();
  // For box-dependent data the 10 only passes the size test below and never scales anything. Other
  // paths with no width or no height, such as one horizontal line, draw nothing.
  float nw = box_dependent_ ? 10.0f : bounds.right - bounds.left;
  float nh = box_dependent_ ? 10.0f : bounds.bottom - bounds.top;
  gx->save_state();
  gx->translate({dst.left, dst.top});
  if (dw > 0 && dh > 0 && nw > 0 && nh > 0) {
    if (box_dependent_) {
      gx->set_paint_from_style({dw, dh}, false, opacity, 1.0f);
    } else {
      // The paint comes before the scale because its result w feeds it. The outline is inset by w
      // / 2 on each side, leaving room for a stroke of width w: bounds of 20 with w = 2 in a
      // destination of 40 scale by 40 / 22, and the stroked span of 22 fills the 40 exactly.
      float w = gx->set_paint_from_style({dw, dh}, false, opacity, std::hypot(nw, nh) / std::hypot(dw, dh));
      gx->scale({dw / (nw + w), dh / (nh + w)}, {0, 0});
      gx->translate({w / 2 - bounds.left, w / 2 - bounds.top});
    }
    gx->draw_path(p.ptr(), true, true);
    gx->set_fill_color(std::nullopt);
    gx->set_stroke_color(std::nullopt);
  }
  gx->restore_state();
}

void path_image::draw_in_rect(graphics* gx, rect dst, rect src, uint8_t opacity) {
  draw(gx, {float(dst.left), float(dst.top), float(dst.right), float(dst.bottom)}, src, opacity);
}

void path_image::draw_tiled(graphics* gx, rect clip, rect src, point offset, size tile) {
  if (!gx || src.right <= src.left || src.bottom <= src.top) return;
  // The source is known to be non-empty here, so the fallback is positive and both loops advance.
  if (tile.width <= 0 || tile.height <= 0) tile = {src.right - src.left, src.bottom - src.top};
  gx->push_clip_rect(clip);
  // Starting one tile early covers the clip for offsets from 0 to a whole tile. With a clip of 0
  // to 100, tiles of 40 and an offset of 15, tiles start at -25, 15, 55 and 95.
  for (int y = clip.top - tile.height; y <= clip.bottom; y += tile.height)
    for (int x = clip.left - tile.width; x <= clip.right; x += tile.width)
      draw_in_rect(gx, {x + offset.x, y + offset.y, x + offset.x + tile.width, y + offset.y + tile.height}, src, 255);
  gx->pop_clip();
}

void boxed_path_image::draw(graphics* gx, rectf dst, rect, uint8_t opacity) {
  if (!gx) return;
  float dw = std::fabs(dst.right - dst.left), dh = std::fabs(dst.bottom - dst.top);
  tool::handle<path> p = get_path(gx->get_application(), {path_image_whole(dw), path_image_whole(dh)}, {0, 0});
  float vw = float(view_box.right - view_box.left), vh = float(view_box.bottom - view_box.top);
  if (!p || !gx->current_style || dw <= 0 || dh <= 0 || vw <= 0 || vh <= 0) return;
  gx->save_state();
  gx->set_paint_from_style({dw, dh}, false, opacity, vw / dw);
  // The view box fitted whole into the destination and centred on both axes.
  float s = std::min(dw / vw, dh / vh);
  // A 24 x 24 view box in a 48 x 96 destination gives s = 2, no shift across and (96 - 48) / 2 =
  // 24 down. Subtracting the scaled left and top brings the view box's own corner to that spot.
  gx->multiply_transform({s, 0, 0, s, dst.left + (dw - vw * s) / 2 - float(view_box.left) * s,
                          dst.top + (dh - vh * s) / 2 - float(view_box.top) * s});
  gx->draw_path(p.ptr(), true, true);
  gx->restore_state();
}

tool::value boxed_path_image::get_source() const {
  // Four ints of at most 11 characters, three spaces, the semicolon and the terminator need 49
  // bytes.
  char box[64];
  std::snprintf(box, sizeof box, "%d %d %d %d;", view_box.left, view_box.top, std::abs(view_box.right - view_box.left),
                std::abs(view_box.bottom - view_box.top));
  return path_image_source_value(tool::string(box) + tool::chars(source.c_str(), source.length()), tool::value::string_icon);
}

tool::handle<boxed_path_image> boxed_path_image::parse(tool::chars text) {
  size_t semicolon = 0;
  while (semicolon < text.length && text[semicolon] != ';') ++semicolon;
  // Text without a semicolon, or with nothing after it, is an icon name: "home" and "home;" both
  // look up "home".
  if (semicolon + 1 >= text.length) return named({text.start, semicolon});
  // Copied because sscanf needs a terminated string and the slice runs on into the path data.
  std::string box(text.start, semicolon);
  int left = 0, top = 0, width = 0, height = 0;
  if (std::sscanf(box.c_str(), "%d %d %d %d", &left, &top, &width, &height) != 4) return nullptr;
  tool::string data(tool::chars(text.start + semicolon + 1, text.length - semicolon - 1));
  return new boxed_path_image(std::move(data), {left, top, left + width, top + height});
}

}  // namespace gool
