// The shared instance of the fixed table class.
#include "html/layout/kinds/block_table_fixed.h"

namespace html {

const block_table_fixed& block_table_fixed::instance() {
  static const block_table_fixed k;
  return k;
}

}  // namespace html
