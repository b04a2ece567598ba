// Drawing a standalone text: in a state of its own, moved to the point, with the layers its
// painting leaves open closed again.
#include <cstdint>
#include <utility>

#include "gool/graphics.h"
#include "gool/text_layout.h"

namespace gool {

void graphics::draw_text_layout(text_layout* layout, pointf origin, argb color) {
  if (!layout || !layout->prepare_drawing(color)) return;
  save_state();
  layer_count_ref().layer_count = 0;
  translate(origin);
  // The visible area is not moved with the point (nor with the caller's transform), so it
  // culls no line of the text here; the surface clips what falls outside.
  rect visible = std::exchange(clip_box, rect{INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2});
  layout->paint(this);
  clip_box = visible;
  pop_counted_layers();
  restore_state();
}

}  // namespace gool
