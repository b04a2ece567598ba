// The image operations the surface builds on draw_image_opacity: an image at its own size or
// stretched over a rectangle; path and stock images draw themselves instead.
#include "gool/graphics.h"
#include "gool/image.h"

namespace gool {

void graphics::draw_image_part(image* img, const rectf& destination, const rect& source, uint8_t opacity) {
  draw_image_opacity(img, destination, source, opacity);
}

void graphics::draw_image_in_rect(image* img, const rectf& destination) {
  if (!img) return;
  size sz = img->get_size();
  if (img->is_vector()) return img->draw(this, destination, {0, 0, sz.width, sz.height}, 255);
  draw_image_opacity(img, destination, {0, 0, sz.width, sz.height}, 255);
}

void graphics::draw_image_in_rect_int(image* img, const rect& d) {
  draw_image_in_rect(img, {float(d.left), float(d.top), float(d.right), float(d.bottom)});
}

void graphics::draw_image_at(image* img, pointf at) {
  if (!img) return;
  size sz = img->get_size();
  draw_image_opacity(img, {at.x, at.y, at.x + float(sz.width), at.y + float(sz.height)}, {0, 0, sz.width, sz.height},
                     255);
}

void graphics::draw_image_at_int(image* img, point at, uint8_t opacity) {
  if (!img) return;
  size sz = img->get_size();
  draw_image_opacity(img, {float(at.x), float(at.y), float(at.x + sz.width), float(at.y + sz.height)},
                     {0, 0, sz.width, sz.height}, opacity);
}

}  // namespace gool
