// Fuzzes the composition of animated frames: frames of any size, position (anywhere in the
// int range, off the canvas too), disposal and blend, stepped by two owners through several
// loops and seeks. The canvas keeps its logical size and every composed pixel stays
// premultiplied.
#include <cstdint>
#include <cstdlib>

#include "gool/animated_image.h"
#include "gool/bitmap.h"

namespace {

struct reader {
  const uint8_t* p;
  size_t n;
  uint8_t next() {
    if (!n) return 0;
    --n;
    return *p++;
  }
  // Near the canvas, or (after an odd byte) anywhere in the int range.
  int32_t position() {
    if (!(next() & 1)) return int8_t(next());
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | next();
    return int32_t(v);
  }
};

void check(gool::bitmap& canvas, gool::size logical) {
  if (canvas.get_size() != logical) abort();
  for (gool::argb px : canvas.pixels()) {
    uint32_t a = px >> 24;
    if ((px >> 16 & 0xFF) > a || (px >> 8 & 0xFF) > a || (px & 0xFF) > a) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reader in{data, size};
  gool::size logical{1 + in.next() % 48, 1 + in.next() % 48};
  tool::handle<gool::animated_image> img(new gool::animated_image(logical, in.next() % 3));
  int frames = in.next() % 12;
  for (int i = 0; i < frames; ++i) {
    gool::point at{in.position(), in.position()};
    gool::size sz{in.next() % 40, in.next() % 40};
    int disposal = in.next() % 5, blend = in.next() % 3;
    uint8_t alpha = in.next();
    gool::argb straight = gool::argb(alpha) << 24 | gool::argb(in.next()) << 16 | gool::argb(in.next()) << 8 | in.next();
    tool::handle<gool::bitmap> b(new gool::bitmap(sz, true, true));
    b->fill(straight);
    img->add_frame(b.ptr(), 10, disposal, at, blend);
  }
  int owners[2];
  for (int step = 0; step < 40 && in.n; ++step) {
    const void* owner = &owners[in.next() & 1];
    uint8_t op = in.next();
    if (op & 0x80) {
      img->seek_frame(op % 16, owner);
    } else if (gool::animated_image::frame_cursor* c = img->state_for(owner)) {
      img->step(*c);
    }
    if (gool::animated_image::frame_cursor* c = img->state_for(owner))
      if (c->canvas) check(*c->canvas, logical);
  }
  return 0;
}
