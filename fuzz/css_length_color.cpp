// Fuzzes length text (whole, by prefix and as keywords, with every mode) and colour words,
// and converts what they give: printing, values and pixels must stay in range.
#include <cstdint>
#include <cstdlib>

#include "html/css/color_text.h"
#include "html/css/length.h"
#include "tool/format/css_number.h"
#include "tool/format/saturate.h"
#include "tool/value/value.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  int mode = data[0] % 5;
  tool::ustring text = tool::ustring::construct_utf8(tool::bytes(data + 1, size - 1));
  html::length l;
  l.parse(text, mode);
  if (l.unit() != html::length::calc && l.stored() == INT32_MIN) abort();  // the not-set marker
  l.to_string();
  html::length back;
  back.from_value(l.to_value(), mode);
  l.to_screen_pixels();
  l.to_pixels(html::length(12000, html::length::pt), gool::size{300, 200}, nullptr);
  html::length font = l;
  font.resolve_font_size(nullptr, html::length(12000, html::length::pt));
  tool::wchars rest = text;
  while (!rest.empty()) {
    size_t before = rest.length;
    html::length::parse_prefix(rest);
    if (rest.length == before) rest.prune(1);
  }
  html::length k;
  k.parse_keyword(text);
  gool::color_ref c = html::parse_color_name_value(text);
  tool::value color = tool::value::make_color(c);
  uint8_t byte = 0;
  tool::wchars number_text = text;
  float f = tool::parse_float_w(number_text, 0);
  html::color_channel_from_value(tool::value::make_float(f), byte);
  html::alpha_from_value(tool::value::make_int(int32_t(size * 37)), byte);
  html::color_channel_from_value(tool::value::make_length_stored(tool::saturate_int32(f), tool::value::unit_percent), byte);
  color.to_string();
  return 0;
}
