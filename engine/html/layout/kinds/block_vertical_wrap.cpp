// The shared instance of the block_vertical_wrap class and its layout record's identity.
#include "html/layout/kinds/block_vertical_wrap.h"

namespace html {

const block_vertical_wrap& block_vertical_wrap::instance() {
  static const block_vertical_wrap k;
  return k;
}

const void* block_vertical_wrap::layout_data::columns_type_id() {
  static const char id = 0;
  return &id;
}

block_vertical_wrap::column block_vertical_wrap::column_at(const layout_data& d, int32_t index) {
  if (index < 0 || size_t(index) >= d.columns.length()) return column{};
  return d.columns[size_t(index)];
}

}  // namespace html
