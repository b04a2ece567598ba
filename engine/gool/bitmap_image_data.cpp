// Bitmaps made from script image data: R, G, B, A bytes with straight alpha, reordered by the
// BGR32 converter and then premultiplied (or made opaque), as pixels taken from a DIB are.
#include "gool/application.h"
#include "gool/bitmap.h"
#include "gool/color_space_converter.h"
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

}  // namespace gool
