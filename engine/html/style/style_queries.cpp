// Questions layout asks of a computed style: the resolved horizontal alignment (start and end
// follow the direction, the mapping may mirror left and right) and the vertical alignment of
// the content.
#include "html/style/style.h"

namespace html {

namespace {

constexpr uint32_t mirrored_horizontal_group = 3;

}  // namespace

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

}  // namespace html
