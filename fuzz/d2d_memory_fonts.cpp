// Memory fonts through the Direct2D application: arbitrary bytes (or an installed font with
// input bytes written over it) through add_memory_font, then the family realised, its metrics,
// glyph queries and one run drawn on a bitmap surface.
#include <fuzzer/FuzzedDataProvider.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gool/bitmap.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/font.h"
#include "platform/windows/d2d/graphics.h"

namespace {

constexpr int faces_per_application = 32;

const std::vector<uint8_t>& d2d_installed_font() {
  static const std::vector<uint8_t> bytes = [] {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    return std::vector<uint8_t>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }();
  return bytes;
}

std::vector<uint8_t> d2d_font_bytes(FuzzedDataProvider& in) {
  if (in.ConsumeBool()) return in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<size_t>(0, 1 << 16));
  std::vector<uint8_t> bytes = d2d_installed_font();
  size_t patches = in.ConsumeIntegralInRange(0, 16);
  for (size_t i = 0; i < patches && !bytes.empty(); ++i)
    bytes[in.ConsumeIntegralInRange<size_t>(0, bytes.size() - 1)] = in.ConsumeIntegral<uint8_t>();
  if (in.ConsumeBool()) bytes.resize(in.ConsumeIntegralInRange<size_t>(0, bytes.size()));
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Every face the application accepts stays for its life, with its own copy of the bytes (most
  // runs add one, some 2 MB): the faces go with the application every so many runs.
  static int serial = 0;
  if (++serial % faces_per_application == 0) mswin::application::release_instance();
  auto* app = static_cast<d2d::application*>(mswin::application::instance());
  if (!app) return 0;
  FuzzedDataProvider in(data, size);
  std::u16string family = u"Fuzzed Face " + std::u16string(1, char16_t(u'A' + serial % 26));
  int weight = in.ConsumeIntegralInRange(100, 900);
  bool italic = in.ConsumeBool();
  float em = in.ConsumeFloatingPoint<float>();
  char32_t ch = in.ConsumeIntegralInRange<char32_t>(0, 0x10FFFF);
  std::vector<uint8_t> bytes = d2d_font_bytes(in);
  app->add_memory_font(tool::bytes(bytes.data(), bytes.size()), tool::wchars(family.data(), family.size()), weight,
                       italic);
  tool::handle<gool::font> f = app->create_font(tool::wchars(family.data(), family.size()), em, weight, italic);
  if (!f) return 0;
  int ascent = 0, descent = 0, x_height = 0;
  f->metrics(ascent, descent, x_height, em);
  UINT16 glyphs[2] = {f->glyph_index(ch), in.ConsumeIntegral<UINT16>()};
  float w = 0, h = 0;
  f->glyph_advance(glyphs[0], em, w, h);
  f->has_glyph(ch);
  tool::handle<gool::bitmap> target(new gool::bitmap({32, 32}, true, true));
  tool::handle<gool::graphics> g = app->create_bits_graphics(target.ptr(), 0);
  if (!g) return 0;
  DWRITE_GLYPH_RUN run{static_cast<d2d::font*>(f.ptr())->face(), em, 2, glyphs, nullptr, nullptr, FALSE, 0};
  static_cast<d2d::graphics*>(g.ptr())->draw_glyph_run(run, DWRITE_MEASURING_MODE_NATURAL, {2, 20}, 0xFF000000);
  app->clear_font_cache();
  return 0;
}
