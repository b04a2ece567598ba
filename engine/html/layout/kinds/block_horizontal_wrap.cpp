// The shared instance of the block_horizontal_wrap class.
#include "html/layout/kinds/block_horizontal_wrap.h"

namespace html {

const block_horizontal_wrap& block_horizontal_wrap::instance() {
  static const block_horizontal_wrap k;
  return k;
}

}  // namespace html
