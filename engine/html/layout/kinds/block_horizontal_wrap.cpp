// The shared instance of the block_horizontal_wrap class and its layout record's identity.
#include "html/layout/kinds/block_horizontal_wrap.h"

namespace html {

const block_horizontal_wrap& block_horizontal_wrap::instance() {
  static const block_horizontal_wrap k;
  return k;
}

const void* block_horizontal_wrap::layout_data::wrap_type_id() {
  static const char id = 0;
  return &id;
}

block_horizontal_wrap::row block_horizontal_wrap::row_at(const layout_data& d, int32_t index) {
  if (index < 0 || size_t(index) >= d.rows.length()) return row{};
  return d.rows[size_t(index)];
}

}  // namespace html
