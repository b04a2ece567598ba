// The image an element shows while a transition cross-fades its background or foreground image:
// the old and the new image drawn over each other, their shares following the progress.
#pragma once

#include "gool/image.h"

namespace gool {

class morphing_image : public image {
public:
  morphing_image(image* from_image, image* to_image, float start_progress = 0)
      : from(from_image), to(to_image), progress(start_progress) {}

  tool::chars get_type_name() const override { return "gool.morphing_image"; }
  // The image that dominates at the progress, as one bitmap.
  tool::handle<bitmap> render_to_bitmap(const void* owner, size sz) override;
  // The old image with (255 - d) x opacity / 255, then the new one over it with d x opacity /
  // 255, where d = truncate(progress x 255), the progress clamped to [0, 1].
  void draw(graphics* gx, rectf dst, rect src, uint8_t opacity) override;
  void draw_in_rect(graphics* gx, rect dst, rect src, uint8_t opacity) override;
  void draw_nine_part(graphics* gx, rect dst, const nine_part& margins, rect src) override;
  // The larger width and the larger height of the two.
  size get_size() const override;
  void drop_caches() override;

  tool::handle<image> from;
  tool::handle<image> to;
  float progress = 0;
};

}  // namespace gool
