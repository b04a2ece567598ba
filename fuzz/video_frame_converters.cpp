// Fuzzes the video frame converters: a colour-space code, a frame size, a stride and the
// frame's bytes, converted whole into exactly the frame's pixels and row by row into a bitmap,
// and the same bytes as pixel words copied as a block to a chosen place. A planar frame must
// be refused exactly when it is shorter than its format needs.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_bytes.h"
#include "gool/bitmap.h"
#include "gool/video_converters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_bytes in{data, size};
  int code = in.small(12) - 1;
  int w = in.small(40), h = in.small(40);
  int stride = int(int16_t(in.half()));
  gool::point to{in.small(80) - 40, in.small(80) - 40};
  gool::rect from{in.small(80) - 40, in.small(80) - 40, in.small(80) - 40, in.small(80) - 40};
  tool::bytes frame(data + in.at, size - in.at);

  tool::handle<gool::color_space_converter> c = gool::make_color_space_converter(code, gool::size{w, h});
  // Exactly the frame's pixels: the sanitizer sees any write past them.
  std::vector<gool::argb> pixels(size_t(w) * size_t(h));
  bool done = c->to_bitmap(frame, {pixels.data(), pixels.size()});
  bool planar = code >= gool::color_space_yv12 && code <= gool::color_space_nv12;
  if (planar && w > 0 && h > 0) {
    size_t needed = size_t(w) * h + 2 * size_t((w + 1) / 2) * size_t((h + 1) / 2);
    if (done != (frame.length >= needed)) abort();
  }

  tool::handle<gool::bitmap> b(new gool::bitmap(gool::size{w, h}, false, true));
  bool rows = b->convert_rows(frame, stride, *c);
  if (rows && (c->bytes_per_pixel() == 0 || stride < c->bytes_per_pixel() * w)) abort();

  std::vector<gool::argb> words(frame.length / 4);
  if (!words.empty()) std::memcpy(words.data(), frame.start, words.size() * 4);
  b->copy_from(to, {words.data(), words.size()}, gool::size{w / 2, h / 2}, from);
  return 0;
}
