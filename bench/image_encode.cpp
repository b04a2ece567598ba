// Writing a window-sized frame as PNG: the engine's encoder against libpng called directly at its
// default settings, on the same 1024 x 768 rows of screen-like content (flat panels, text-like
// strokes, a gradient band) in one run. Both write into memory; the sizes are printed too.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <vector>

#include "gool/png_encode.h"
#include "ratio_reporter.h"

namespace {

constexpr uint32_t frame_width = 1024, frame_height = 768;

// B, G, R, A bytes: panels of flat colour, rows of short dark strokes like text, and a band
// whose colour changes along the row.
const std::vector<uint8_t>& frame_pixels() {
  static const std::vector<uint8_t> pixels = [] {
    std::vector<uint8_t> p(size_t(frame_width) * frame_height * 4);
    uint32_t noise = 12345;
    for (uint32_t y = 0; y < frame_height; ++y)
      for (uint32_t x = 0; x < frame_width; ++x) {
        uint8_t* px = &p[(size_t(y) * frame_width + x) * 4];
        uint8_t b = x < 200 ? 0xE0 : 0xFF, g = x < 200 ? 0xE8 : 0xFF, r = x < 200 ? 0xF0 : 0xFF;
        if (y >= 600 && y < 640) b = uint8_t(x / 4), g = uint8_t(255 - x / 4), r = 0x80;
        noise = noise * 1664525u + 1013904223u;
        bool stroke = x >= 220 && y % 20 < 12 && (noise >> 28) < 5;
        if (stroke) b = g = r = uint8_t(0x20 + (noise >> 24) % 0x40);
        px[0] = b, px[1] = g, px[2] = r, px[3] = 0xFF;
      }
    return p;
  }();
  return pixels;
}

std::vector<const uint8_t*> frame_rows() {
  std::vector<const uint8_t*> rows(frame_height);
  for (uint32_t y = 0; y < frame_height; ++y) rows[y] = frame_pixels().data() + size_t(y) * frame_width * 4;
  return rows;
}

bool append_bytes(void* context, const uint8_t* bytes, size_t count) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  out->insert(out->end(), bytes, bytes + count);
  return true;
}

size_t ours_size = 0, peer_size = 0;

void ours_png_frame(benchmark::State& state) {
  std::vector<const uint8_t*> rows = frame_rows();
  std::vector<uint8_t> out;
  for (auto _ : state) {
    out.clear();
    if (!gool::png::encode_rows(rows.data(), frame_width, frame_height, append_bytes, &out)) state.SkipWithError("not written");
  }
  ours_size = out.size();
}

void peer_write(png_structp png, png_bytep bytes, size_t count) {
  append_bytes(png_get_io_ptr(png), bytes, count);
}
void peer_flush(png_structp) {}

void peer_libpng_defaults_frame(benchmark::State& state) {
  std::vector<const uint8_t*> rows = frame_rows();
  std::vector<uint8_t> out;
  for (auto _ : state) {
    out.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
      png_destroy_write_struct(&png, &info);
      state.SkipWithError("not written");
      return;
    }
    png_set_write_fn(png, &out, peer_write, peer_flush);
    png_set_IHDR(png, info, frame_width, frame_height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
  }
  peer_size = out.size();
}

}  // namespace

BENCHMARK(ours_png_frame)->Unit(benchmark::kMillisecond);
BENCHMARK(peer_libpng_defaults_frame)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return run_with_ratios(argc, argv, [](cpu_times& times) {
    times.print_ratio("1024 x 768 frame to PNG, to libpng's defaults", "ours_png_frame", "peer_libpng_defaults_frame");
    std::printf("sizes: ours %zu bytes, libpng's defaults %zu bytes\n", ours_size, peer_size);
  });
}
