// Cross-fading two images by the progress of a transition.
#include "gool/morphing_image.h"

#include <algorithm>

namespace gool {

namespace {

// The new image's share of 255.
int morph_share(float progress) { return int(std::clamp(progress, 0.0f, 1.0f) * 255.0f); }

}  // namespace

// Uses the same share as draw, with the switch at 128: progress 0.5 gives 127 and still shows the
// old image. If the dominant image is null the other one stands in, and the result is null only
// when both are missing or the chosen image renders none.
tool::handle<bitmap> morphing_image::render_to_bitmap(const void* owner, size sz) {
  image* shown = morph_share(progress) < 128 ? from.ptr() : to.ptr();
  if (!shown) shown = from ? from.ptr() : to.ptr();
  return shown ? shown->render_to_bitmap(owner, sz) : nullptr;
}

void morphing_image::draw(graphics* gx, rectf dst, rect src, uint8_t opacity) {
  int d = morph_share(progress);
  // The products are formed in int before narrowing, and neither exceeds 255. At progress 0.5 and
  // opacity 128, d is 127, so the old image gets 64 and the new one 63.
  if (from) from->draw(gx, dst, src, uint8_t((255 - d) * opacity / 255));
  if (to) to->draw(gx, dst, src, uint8_t(d * opacity / 255));
}

void morphing_image::draw_in_rect(graphics* gx, rect dst, rect src, uint8_t opacity) {
  draw(gx, rectf{float(dst.left), float(dst.top), float(dst.right), float(dst.bottom)}, src, opacity);
}

void morphing_image::draw_nine_part(graphics* gx, rect dst, const nine_part& margins, rect src) {
  if (from) from->draw_nine_part(gx, dst, margins, src);
  if (to) to->draw_nine_part(gx, dst, margins, src);
}

size morphing_image::get_size() const {
  size a = from ? from->get_size() : size{};
  size b = to ? to->get_size() : size{};
  return {std::max(a.width, b.width), std::max(a.height, b.height)};
}

void morphing_image::drop_caches() {
  if (from) from->drop_caches();
  if (to) to->drop_caches();
}

}  // namespace gool
