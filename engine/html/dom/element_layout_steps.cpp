// What an element can tell of its own layout state before layout itself exists.
#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/style/style.h"

namespace html {

bool element::is_laid_out() const {
  return !computed_style->is_placeholder() && layout.ptr() != layout_data::default_data() && layout->set_up;
}

void element::drop_intrinsic_sizes() {
  // The shared default record is never written.
  if (layout.ptr() != layout_data::default_data()) layout->drop_intrinsic_sizes();
}

}  // namespace html
