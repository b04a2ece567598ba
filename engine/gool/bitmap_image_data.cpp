// Bitmaps and script image data: R, G, B, A bytes with straight alpha, reordered by the BGR32
// converter and premultiplied (or made opaque) on the way in, drawn through a bits surface and
// un-premultiplied on the way out.
#include <algorithm>

#include "gool/application.h"
#include "gool/bitmap.h"
#include "gool/color_space_converter.h"
#include "gool/graphics.h"
#include "gool/premultiply.h"

namespace gool {

bitmap::bitmap(const image_data& data, bool with_alpha)
    : bitmap(size{data.width, data.height}, with_alpha, true) {
  application::enter_bitmap(this);
  tool::tslice<argb> px = pixels_for_write();
  if (px.length == 0) return;
  tool::handle<BGR32_space_converter> converter(new BGR32_space_converter(width_, height_));
  converter->to_bitmap(data.rgba.to_slice(), px);
  if (alpha_)
    premultiply_all(px);
  else
    make_opaque(px);
}

image::image_data bitmap::to_image_data(rect area) {
  image_data out;
  int left = std::max(area.left, 0), top = std::max(area.top, 0);
  int right = std::min(area.right, width_), bottom = std::min(area.bottom, height_);
  application* app = application::current();
  if (!app || left >= right || top >= bottom) return out;
  tool::handle<bitmap> part(new bitmap(size{right - left, bottom - top}, true, true));
  {
    tool::handle<graphics> g = app->create_bits_graphics(part.ptr(), 0);
    if (!g) return out;
    g->draw_image_at_int(this, {-left, -top}, 255);
  }
  tool::tslice<argb> px = part->pixels_for_write();
  unpremultiply_all(px);
  out.width = part->width();
  out.height = part->height();
  out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
  tool::handle<BGR32_space_converter> converter(new BGR32_space_converter(out.width, out.height));
  if (!converter->from_bitmap(px, {out.rgba.data(), out.rgba.length()}) ||
      out.rgba.length() != size_t(out.width) * size_t(out.height) * 4)
    return image_data();
  return out;
}

}  // namespace gool
