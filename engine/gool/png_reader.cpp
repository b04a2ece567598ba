// PNG and animated PNG. The default image is decoded by libpng as usual while the animation
// chunks are collected; each further frame is then decoded by libpng as a standalone PNG
// made of the file's header chunks with the frame's size and the frame's data as IDAT.
#include <memory>
#include <vector>

#include "gool/animated_image.h"
#include "gool/bitmap.h"
#include "gool/image_reader.h"
#include "gool/png_animation.h"
#include "gool/png_decode.h"
#include "gool/premultiply.h"

namespace gool {

namespace {

struct decoder_closer {
  void operator()(png::decoder* d) const { png::close_decoder(d); }
};
using decoder_ptr = std::unique_ptr<png::decoder, decoder_closer>;

tool::handle<bitmap> read_bitmap(png::decoder* d) {
  uint32_t width = png::decoder_width(d), height = png::decoder_height(d);
  tool::handle<bitmap> bmp = new bitmap(size{int(width), int(height)}, png::decoder_has_alpha(d), false);
  tool::tslice<argb> px = bmp->pixels_for_overwrite();
  if (px.length != size_t(width) * height) return nullptr;
  std::vector<uint8_t*> rows(height);
  for (uint32_t y = 0; y < height; ++y) rows[y] = reinterpret_cast<uint8_t*>(px.start + size_t(y) * width);
  if (!png::decode_rows(d, rows.data())) return nullptr;
  if (png::decoder_has_alpha(d)) premultiply_all(px);
  return bmp;
}

// Each frame beyond the default image takes its pixels into the share before it is decoded.
tool::handle<image> read_animated_png(tool::bytes file, png::decoder* d, const tool::handle<bitmap>& default_image,
                                      decoded_share& share) {
  png::animation plan;
  size_t count = 0;
  const png::animation_chunk* chunks = png::decoder_chunks(d, count);
  size canvas{int(png::decoder_width(d)), int(png::decoder_height(d))};
  if (!png::plan_animation(tool::slice<png::animation_chunk>(chunks, count), png::decoder_chunk_data(d),
                           png::decoder_width(d), png::decoder_height(d), plan))
    return default_image;
  if (!image_size_allowed(uint64_t(canvas.width), uint64_t(canvas.height), plan.declared_frames)) return nullptr;
  tool::handle<animated_image> animation = new animated_image(canvas, plan.plays);
  int disposal_before = 0;
  for (const png::animation_frame& f : plan.frames) {
    // A frame reaching past the canvas breaks the format (and would escape the area bound).
    if (uint64_t(f.x) + f.width > uint64_t(canvas.width) || uint64_t(f.y) + f.height > uint64_t(canvas.height))
      return nullptr;
    tool::handle<bitmap> bmp = default_image;
    if (!f.is_default_image) {
      if (!share.add(f.width, f.height)) return nullptr;
      std::vector<uint8_t> standalone = png::standalone_frame(file, f);
      decoder_ptr frame_decoder(png::open_decoder(standalone.data(), standalone.size(), false));
      if (!frame_decoder || !(bmp = read_bitmap(frame_decoder.get()))) return nullptr;
    }
    if (!animation->add_frame(bmp.ptr(), f.delay, disposal_before, point{int(f.x), int(f.y)}, f.blend)) return nullptr;
    disposal_before = f.disposal;
  }
  animation->decoded = std::move(share);
  return animation.ptr();
}

}  // namespace

tool::handle<image> png_reader::read() {
  decoder_ptr d(png::open_decoder(cursor, left, true));
  if (!d) return nullptr;
  decoded_share share;
  if (!share.add(png::decoder_width(d.get()), png::decoder_height(d.get()))) return nullptr;
  tool::handle<bitmap> still = read_bitmap(d.get());
  if (!still) return nullptr;
  size_t chunk_count = 0;
  png::decoder_chunks(d.get(), chunk_count);
  tool::handle<image> made = chunk_count ? read_animated_png(input(), d.get(), still, share) : still.ptr();
  if (made.ptr() == still.ptr()) still->decoded = std::move(share);
  return made;
}

}  // namespace gool
