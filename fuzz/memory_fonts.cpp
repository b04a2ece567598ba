// Memory fonts through the layer's font loading: arbitrary bytes (or an installed font with
// bytes of the input written over it, or cut short) through a custom collection, then the
// face's metrics, character map and glyph metrics, an outline, and one drawn glyph run.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "dwrite.h"
#include "graphics_target.h"
#include "memory_fonts.h"

namespace {

// Turns each input into one font file image, loads it as a collection and runs the first match of
// each family through the face calls. The em size and the italic flag are drawn before the font
// bytes, because one way of building them uses up the rest of the input. Results are not compared
// with anything, so a run only shows that the calls survive damaged tables. The installed font is
// read once and kept as a shared base, and stays empty if it can't be opened.
const std::vector<uint8_t>& installed_font() {
  static const std::vector<uint8_t> bytes = [] {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    return std::vector<uint8_t>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }();
  return bytes;
}

// Draws 0 to 2: the raw input, the base with bytes overwritten, or a prefix of the base. An empty
// base still works, giving no bytes in the last two cases.
std::vector<uint8_t> font_bytes(FuzzedDataProvider& in) {
  const std::vector<uint8_t>& base = installed_font();
  switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0: return in.ConsumeRemainingBytes<uint8_t>();
    case 1: {
      std::vector<uint8_t> bytes = base;
      // The emptiness test also keeps the modulo below from dividing by zero.
      for (int n = in.ConsumeIntegralInRange(1, 16); n > 0 && !bytes.empty(); --n) {
        // The table directory and the tables' starts are where damage matters most.
        size_t at = in.ConsumeBool() ? in.ConsumeIntegralInRange<size_t>(0, 400) : in.ConsumeIntegral<size_t>();
        // The modulo wraps any offset into the font: offset 400 in a font of 300 bytes hits byte
        // 100.
        bytes[at % bytes.size()] = in.ConsumeIntegral<uint8_t>();
      }
      return bytes;
    }
    default: return std::vector<uint8_t>(base.begin(), base.begin() + in.ConsumeIntegralInRange<size_t>(0, base.size()));
  }
}

void draw(IDWriteFontFace* face, const UINT16* glyphs, UINT32 count, float em) {
  dib_render_target on(32);
  if (!on.ready()) return;
  DWRITE_GLYPH_RUN run{face, em, count, glyphs, nullptr, nullptr, FALSE, 0};
  on.target.p->BeginDraw();
  on.target.p->DrawGlyphRun({2, 24}, &run, on.brush.p);
  on.target.p->EndDraw();
}

void exercise(FuzzedDataProvider& in, IDWriteFont* font, float em) {
  DWRITE_FONT_METRICS metrics;
  font->GetMetrics(&metrics);
  BOOL has;
  font->HasCharacter('A', &has);
  held<IDWriteFontFace> face;
  if (font->CreateFontFace(face.out()) != S_OK) return;
  UINT32 text[4] = {'A', 'g', 0x4E2D, 0x10FFFF};
  UINT16 glyphs[6];
  face.p->GetGlyphIndices(text, 4, glyphs);
  // This index lies past the end of any font with fewer than 65534 glyphs, so the metrics, outline
  // and drawing calls all meet an invalid glyph.
  glyphs[4] = 0xFFFD;
  // The last real glyph, or 65535 when the face reports no glyphs, since 0 - 1 wraps in 16 bits.
  glyphs[5] = UINT16(face.p->GetGlyphCount() - 1);
  DWRITE_GLYPH_METRICS glyph_metrics[6];
  face.p->GetDesignGlyphMetrics(glyphs, 6, glyph_metrics);
  face.p->GetGdiCompatibleGlyphMetrics(em, 1.25f, nullptr, FALSE, glyphs, 6, glyph_metrics);
  held<ID2D1Factory> factory;
  held<ID2D1PathGeometry> outline;
  held<ID2D1GeometrySink> sink;
  // The chain stops at the first failure, so the sink is used only once it is open.
  if (D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, IID_ID2D1Factory, nullptr, factory.out_void()) == S_OK &&
      factory.p->CreatePathGeometry(outline.out()) == S_OK && outline.p->Open(sink.out()) == S_OK) {
    face.p->GetGlyphRunOutline(em, glyphs, nullptr, nullptr, 6, FALSE, in.ConsumeBool(), sink.p);
    sink.p->Close();
  }
  draw(face.p, glyphs, 6, em);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  static constexpr float sizes[8] = {0, -3, 12, 33.5f, 300, 1e6f, NAN, INFINITY};
  float em = in.PickValueInArray(sizes);
  bool italic = in.ConsumeBool();
  std::vector<uint8_t> bytes = font_bytes(in);
  held<IDWriteFactory> factory;
  if (DWriteCreateFactory(DWRITE_FACTORY_TYPE_ISOLATED, IID_IDWriteFactory, reinterpret_cast<IUnknown**>(factory.out())) !=
      S_OK)
    return 0;
  // Declared after the factory, so it is destroyed before it.
  winapi_testing::memory_fonts fonts(factory.p);
  held<IDWriteFontCollection> collection;
  if (fonts.load(std::move(bytes), collection.out()) != S_OK) return 0;
  for (UINT32 i = 0; i < collection.p->GetFontFamilyCount(); ++i) {
    held<IDWriteFontFamily> family;
    held<IDWriteFont> font;
    if (collection.p->GetFontFamily(i, family.out()) != S_OK ||
        family.p->GetFirstMatchingFont(DWRITE_FONT_WEIGHT_BOLD, DWRITE_FONT_STRETCH_NORMAL,
                                       italic ? DWRITE_FONT_STYLE_ITALIC : DWRITE_FONT_STYLE_NORMAL, font.out()) != S_OK)
      continue;
    exercise(in, font.p, em);
  }
  return 0;
}
