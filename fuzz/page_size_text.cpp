// Fuzzes "page-size" texts: whatever the text, the reader gives a width, and both lengths turn
// into pixels at a printer's resolution.
#include <cstdint>
#include <cstdlib>

#include "html/behaviors/paper_sizes.h"
#include "tool/text/string.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tool::ustring text = tool::ustring::construct_utf8(tool::bytes(data, size));
  html::length w, h;
  html::behavior::read_page_size(text, w, h);
  if (w.is_undefined()) abort();
  html::length font(12000, html::length::pt);
  w.to_pixels(font, gool::size{2480, 3508}, nullptr);
  h.to_pixels(font, gool::size{2480, 3508}, nullptr);
  w.to_string();
  return 0;
}
