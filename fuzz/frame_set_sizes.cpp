// Fuzzes the "cols" and "rows" texts of frame sets: the sizes read for up to a byte's worth of
// panes must be no more than the panes, and each one undefined or a length that reads back.
#include <cstdint>
#include <cstdlib>

#include "html/behaviors/frame_set_ctl.h"
#include "html/css/length.h"
#include "tool/value/value.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  size_t panes = data[0];
  tool::ustring text = tool::ustring::construct_utf8(tool::bytes(data + 1, size - 1));
  tool::array<tool::value> sizes = html::behavior::frame_set_sizes(text.to_slice(), panes);
  if (sizes.length() > panes) abort();
  for (const tool::value& v : sizes) {
    if (v.is_undefined()) continue;
    html::length back;
    if (!back.from_value(v, html::length::mode_pixels)) abort();
    back.to_string();
  }
  return 0;
}
