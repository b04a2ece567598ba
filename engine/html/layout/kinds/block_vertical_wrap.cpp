// The shared instance of the block_vertical_wrap class.
#include "html/layout/kinds/block_vertical_wrap.h"

namespace html {

const block_vertical_wrap& block_vertical_wrap::instance() {
  static const block_vertical_wrap k;
  return k;
}

}  // namespace html
