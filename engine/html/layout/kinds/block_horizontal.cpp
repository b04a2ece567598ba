// The shared instance of the block_horizontal class.
#include "html/layout/kinds/block_horizontal.h"

namespace html {

const block_horizontal& block_horizontal::instance() {
  static const block_horizontal k;
  return k;
}

}  // namespace html
