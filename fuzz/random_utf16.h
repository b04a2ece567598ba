// Random UTF-16 text for the text-analysis fuzz targets: letters of several scripts, marks,
// bidirectional controls, lone and paired surrogates and controls.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <string>

namespace fuzz_text {

// Where the units come from: each span is (first unit, count).
inline constexpr char16_t text_spans[][2] = {
    {0x20, 0x5F},   {0x00, 0x20},   {0xA0, 0x60},    {0x300, 0x70},  {0x5D0, 0x30},   {0x600, 0x100},  {0x900, 0x80},
    {0x2000, 0x70}, {0x3000, 0x100}, {0x4E00, 0x80}, {0xAC00, 0x40}, {0xD800, 0x800}, {0xFE00, 0x200}};

inline std::u16string random_text(FuzzedDataProvider& in) {
  std::u16string text;
  size_t n = in.ConsumeIntegralInRange<size_t>(0, 200);
  while (text.size() < n && in.remaining_bytes()) {
    uint8_t pick = in.ConsumeIntegral<uint8_t>();
    if (pick >= 250) {
      // A valid pair, an emoji or a letter beyond the first plane.
      char32_t c = 0x10000 + in.ConsumeIntegralInRange<char32_t>(0, 0xFFFFF);
      text += char16_t(0xD800 + ((c - 0x10000) >> 10));
      text += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      const char16_t* span = text_spans[pick % (sizeof text_spans / sizeof text_spans[0])];
      text += char16_t(span[0] + in.ConsumeIntegralInRange<int>(0, span[1] - 1));
    }
  }
  return text;
}

}  // namespace fuzz_text
