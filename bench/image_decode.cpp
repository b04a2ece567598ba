// Decoding time of a 4000 x 3000 PNG and JPEG and of a 200-frame animated GIF, each against
// ImageMagick decoding the same bytes in process (Magick++, one thread) and, for the GIF, also
// giflib. Our GIF frames are not composed at decode time, so ImageMagick reads without
// coalescing. The fixtures are made at start: the PNG by our writer from a generated picture,
// the JPEG from it by ImageMagick, the GIF by giflib.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <Magick++.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>
#include <vector>

#include "gool/bitmap.h"
#include "gool/image.h"
#include "ratio_reporter.h"
#include "tool/containers/array.h"

namespace {

using byte_vector = std::vector<uint8_t>;

// A photograph-like picture: smooth colour fields with a little noise.
tool::handle<gool::bitmap> picture(int width, int height) {
  tool::handle<gool::bitmap> bmp = new gool::bitmap(gool::size{width, height}, false, true);
  auto px = bmp->pixels_for_write();
  uint32_t seed = 12345;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The seed is fixed and unsigned arithmetic wraps modulo 2^32, so each run draws the same
      // picture.
      seed = seed * 1103515245 + 12345;
      // The top four bits give noise from 0 to 15; the low bits of such a generator repeat after
      // short periods.
      int noise = int(seed >> 28);
      auto channel = [&](double phase) {
        // The sum stays between 128 - 100 + 0 = 28 and 128 + 100 + 15 = 243, so the clamp only
        // matters if the amplitude or noise is raised.
        return uint32_t(std::clamp(128 + 100 * std::sin(x * 0.003 + y * 0.002 + phase) + noise, 0.0, 255.0));
      };
      // Alpha is set to 255 in the top byte, so the pixel is opaque; the three phases keep the
      // channels from being equal.
      px[size_t(y) * width + x] = 0xFF000000u | channel(0) << 16 | channel(2) << 8 | channel(4);
    }
  return bmp;
}

// Output callback for giflib, which takes a returned count smaller than the requested one as a
// failed write.
int write_to_vector(GifFileType* gif, const GifByteType* bytes, int count) {
  auto* out = static_cast<byte_vector*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + count);
  return count;
}

byte_vector make_gif(int width, int height, int frames) {
  byte_vector out;
  int error = 0;
  // The address of out becomes UserData, so the vector has to stay in place until the file is
  // closed.
  GifFileType* gif = EGifOpen(&out, write_to_vector, &error);
  ColorMapObject* palette = GifMakeMapObject(256, nullptr);
  // The third component wraps at 256: entry 40 gets 280 - 256 = 24.
  for (int i = 0; i < 256; ++i) palette->Colors[i] = {GifByteType(i), GifByteType(255 - i), GifByteType(i * 7)};
  // This has to come before the screen descriptor, because that call writes the header with the
  // version in it.
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, width, height, 8, 0, palette);
  std::vector<GifByteType> row(static_cast<size_t>(width));
  for (int f = 0; f < frames; ++f) {
    // The delay is in hundredths of a second, low byte first, so 4, 0 is 40 ms. The block applies
    // to the image that follows it.
    GifByteType control[4] = {0x04, 4, 0, 0};  // dispose none, 40 ms
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
    EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
    for (int y = 0; y < height; ++y) {
      // Blocks of 4 x 4 pixels share an index, and each frame moves the pattern on by 3: x = 8, y
      // = 4, f = 2 gives 2 + 1 + 6 = 9.
      for (int x = 0; x < width; ++x) row[size_t(x)] = GifByteType((x / 4 + y / 4 + f * 3) & 255);
      EGifPutLine(gif, row.data(), width);
    }
  }
  EGifCloseFile(gif, &error);
  // giflib took its own copy of the palette for the screen descriptor, so this one is still ours
  // to free.
  GifFreeMapObject(palette);
  return out;
}

struct fixtures {
  byte_vector png, jpeg, gif;
  // The order matters: the library is initialised before any image is made, and the JPEG is
  // derived from the finished PNG.
  fixtures() {
    Magick::InitializeMagick(nullptr);
    Magick::ResourceLimits::thread(1);
    tool::array<uint8_t> encoded;
    gool::image::encode(picture(4000, 3000).ptr(), encoded, gool::format_png, 0);
    png.assign(encoded.begin(), encoded.end());
    Magick::Blob blob(png.data(), png.size());
    Magick::Image photo(blob);
    photo.quality(85);
    photo.magick("JPEG");
    Magick::Blob jpeg_blob;
    photo.write(&jpeg_blob);
    auto* data = static_cast<const uint8_t*>(jpeg_blob.data());
    // The bytes belong to jpeg_blob, which ends with the constructor, so they are copied out.
    jpeg.assign(data, data + jpeg_blob.length());
    gif = make_gif(320, 240, 200);
  }
};

// Built on the first call and kept until exit, so the benchmarks share the same bytes.
const fixtures& files() {
  static fixtures f;
  return f;
}

void decode_ours(benchmark::State& state, const byte_vector& bytes) {
  for (auto _ : state) {
    auto img = gool::image::create_from_bytes(tool::bytes(bytes.data(), bytes.size()), tool::chars("b"), nullptr);
    if (!img) state.SkipWithError("not decoded");
    benchmark::DoNotOptimize(img.ptr());
  }
}

void decode_magick(benchmark::State& state, const byte_vector& bytes) {
  for (auto _ : state) {
    // The blob copies the bytes, so that copy is part of the measured time.
    Magick::Blob blob(bytes.data(), bytes.size());
    std::list<Magick::Image> frames;
    Magick::readImages(&frames, blob);
    benchmark::DoNotOptimize(frames.size());
  }
}

int read_from_vector(GifFileType* gif, GifByteType* out, int count) {
  auto* source = static_cast<std::pair<const byte_vector*, size_t>*>(gif->UserData);
  // Clips the request to what is left: with 100 bytes, position 96 and a request for 10, it
  // returns 4, and at the end 0.
  size_t n = std::min(size_t(count), source->first->size() - source->second);
  std::memcpy(out, source->first->data() + source->second, n);
  source->second += n;
  return int(n);
}

void BM_png_ours(benchmark::State& s) { decode_ours(s, files().png); }
void BM_png_imagemagick(benchmark::State& s) { decode_magick(s, files().png); }
void BM_jpeg_ours(benchmark::State& s) { decode_ours(s, files().jpeg); }
void BM_jpeg_imagemagick(benchmark::State& s) { decode_magick(s, files().jpeg); }
void BM_gif_ours(benchmark::State& s) { decode_ours(s, files().gif); }
void BM_gif_imagemagick(benchmark::State& s) { decode_magick(s, files().gif); }
void BM_gif_giflib(benchmark::State& state) {
  for (auto _ : state) {
    // The read position lives in this pair, so a new one per iteration starts again at byte 0.
    std::pair<const byte_vector*, size_t> source{&files().gif, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, read_from_vector, &error);
    // Slurp decodes every frame into memory as palette indices, without turning them into colours.
    if (!gif || DGifSlurp(gif) != GIF_OK) state.SkipWithError("giflib failed");
    benchmark::DoNotOptimize(gif->ImageCount);
    DGifCloseFile(gif, &error);
  }
}

BENCHMARK(BM_png_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_png_imagemagick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_jpeg_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_jpeg_imagemagick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_gif_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_gif_imagemagick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_gif_giflib)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Builds the fixtures up front, so that no benchmark's time includes making them.
  files();
  return run_with_ratios(argc, argv, [](cpu_times& t) {
    // The names must match the registered benchmark functions exactly.
    t.print_ratio("PNG / ImageMagick", "BM_png_ours", "BM_png_imagemagick");
    t.print_ratio("JPEG / ImageMagick", "BM_jpeg_ours", "BM_jpeg_imagemagick");
    t.print_ratio("GIF / ImageMagick", "BM_gif_ours", "BM_gif_imagemagick");
    t.print_ratio("GIF / giflib", "BM_gif_ours", "BM_gif_giflib");
  });
}
