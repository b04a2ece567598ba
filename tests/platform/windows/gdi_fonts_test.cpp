// Fonts of the GDI+ back end under the suite's font configuration: the pool and its sweep,
// realized fonts (metrics through GDI+, covered characters, glyphs), clearing the cache,
// family lists resolved to installed families, memory fonts, and the fallback search through
// the script lists. The script lists name Windows families, which memory fonts stand in for
// here: a fallback face renamed in its name table.
#include <cmath>
#include <string>
#include <vector>

#include "platform/windows/application_fixture.h"
#include "platform/windows/gdi/font_fallback.h"
#include "platform/windows/gdi/font_families.h"
#include "platform/windows/gdi/font_pool.h"
#include "platform/windows/gdi_stand_in_fonts.h"
#include "support/strings.h"

namespace mswin::testing {
namespace {

gdi::font* gdi_font(const tool::handle<gool::font>& f) { return static_cast<gdi::font*>(f.ptr()); }

class GdiFonts : public ApplicationFixture {
protected:
  void SetUp() override {
    ApplicationFixture::SetUp();
    gdi::clear_font_cache();
  }
  static tool::ustring system_family() {
    gool::application::system_font sf;
    EXPECT_TRUE(application::instance()->get_system_font(u"system", sf));
    return sf.family;
  }
  static tool::handle<gool::font> make(const char16_t* family, float size = 20.0f, int weight = 400,
                                       bool italic = false, int design_metrics = 1) {
    return gdi::create_font(family, size, weight, italic, design_metrics);
  }
};

TEST_F(GdiFonts, EqualKeysShareOneFontAndOtherKeysDoNot) {
  tool::handle<gool::font> base = make(u"DejaVu Sans");
  ASSERT_TRUE(base);
  struct key_case {
    const char* name;
    tool::handle<gool::font> other;
    bool same;
  } cases[] = {
      {"equal key", make(u"DejaVu Sans"), true},
      {"size a little larger", make(u"DejaVu Sans", std::nextafter(20.0f, 21.0f)), false},
      {"bold", make(u"DejaVu Sans", 20.0f, 700), false},
      {"italic", make(u"DejaVu Sans", 20.0f, 400, true), false},
      {"family in another case", make(u"dejavu sans"), false},
      {"GDI-compatible metrics", make(u"DejaVu Sans", 20.0f, 400, false, 0), false},
  };
  for (const key_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.other.ptr() == base.ptr(), c.same);
    EXPECT_TRUE(gdi_font(c.other)->realized());
  }
  EXPECT_NE(gdi_font(cases[0].other)->hfont(), nullptr);
}

// Fonts only the pool holds are swept out as additions go on; held ones survive under new
// indices and are found again.
TEST_F(GdiFonts, PoolSweepsFontsNobodyElseHolds) {
  tool::handle<gool::font> kept = make(u"DejaVu Serif", 11.0f);
  for (int i = 0; i < 250; ++i) make(u"DejaVu Sans", 30.0f + float(i));
  EXPECT_LT(gdi::shared_font_pool().size(), 150u);
  EXPECT_EQ(make(u"DejaVu Serif", 11.0f).ptr(), kept.ptr());
  EXPECT_EQ(kept->get_ref_count(), 2) << "the pool's and ours";
}

// Pixel metrics from the GDI+ family's design metrics in the key's style: the line height
// rounded up, the ascent down, the x-height half the line.
TEST_F(GdiFonts, RealizedMetricsComeFromTheStyledFace) {
  struct metric_case {
    int weight;
    const char* face_path;
  } cases[] = {{400, dejavu_sans}, {500, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}};
  for (const metric_case& c : cases) {
    SCOPED_TRACE(c.weight);
    tool::handle<gool::font> f = make(u"DejaVu Sans", 20.0f, c.weight);
    ASSERT_TRUE(gdi_font(f)->gdiplus_font());
    GpFontFamily* family = nullptr;
    ASSERT_EQ(GdipGetFamily(gdi_font(f)->gdiplus_font(), &family), Gdiplus::Ok);
    INT style = c.weight > 400 ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular;
    UINT16 em = 0, ascent = 0, spacing = 0, bold_ascent = 0;
    GdipGetEmHeight(family, style, &em);
    GdipGetCellAscent(family, style, &ascent);
    GdipGetLineSpacing(family, style, &spacing);
    GdipGetCellAscent(family, Gdiplus::FontStyleBold, &bold_ascent);
    GdipDeleteFontFamily(family);
    double scale = 20.0 / em;
    EXPECT_FLOAT_EQ(gdi_font(f)->scale(), float(scale));
    int line = int(std::ceil(spacing * float(scale)));
    EXPECT_EQ(f->ascent, int(std::floor(ascent * float(scale))));
    EXPECT_EQ(f->descent, line - f->ascent);
    EXPECT_EQ(f->x_height, line / 2);
    if (c.weight == 500) EXPECT_EQ(ascent, bold_ascent) << "a weight above 400 reads the bold style";
  }
}

TEST_F(GdiFonts, GlyphsAndCoveredCharacters) {
  tool::handle<gool::font> f = make(u"DejaVu Sans");
  struct glyph_case {
    char32_t ch;
    bool has;
  } cases[] = {{U'A', true}, {U' ', true}, {U'\u00E9', true}, {U'\u4E00', false}, {U'\U0001F600', false}};
  for (const glyph_case& c : cases) {
    SCOPED_TRACE(uint32_t(c.ch));
    EXPECT_EQ(f->has_glyph(c.ch), c.has);
    EXPECT_EQ(f->glyph_index(c.ch) != 0, c.has) << "a unit the face lacks has glyph 0";
  }
  for (const gdi::font::range& r : gdi_font(f)->ranges()) EXPECT_GT(r.count, 0);
}

// The ch unit: the digit zero's whole-pixel advance (DejaVu Sans draws its figures 1303 of 2048
// units wide), at the font's size or scaled to another.
TEST_F(GdiFonts, TheDigitZeroHasItsAdvance) {
  struct advance_case {
    float size, asked;
  } cases[] = {{16, 16}, {20, 20}, {20, 40}, {11, 0}};
  for (const advance_case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.size << " px asked at " << c.asked);
    tool::handle<gool::font> f = make(u"DejaVu Sans", c.size);
    float width = -1, height = -1;
    ASSERT_TRUE(f->glyph_advance(f->glyph_index(U'0'), c.asked, width, height));
    float at = c.asked > 0 ? c.asked : c.size;
    EXPECT_NEAR(width, 1303.0 * at / 2048, at / c.size);
    EXPECT_EQ(height, 0);
  }
  EXPECT_NEAR(make(u"DejaVu Sans", 16)->ch_width(), 10.18, 0.5);
}

// A code point above U+FFFF is never covered, even where its low 16 bits name a character the
// face has (the Private Use Area of the fallback face).
TEST_F(GdiFonts, NoCodePointAboveTheBasicPlaneIsCovered) {
  for (const char16_t* family : {u"Droid Sans Fallback", u"DejaVu Sans", u"Noto Color Emoji"}) {
    SCOPED_TRACE(test_support::utf8(tool::wchars(family)));
    tool::handle<gool::font> f = make(family);
    size_t checked = 0;
    for (const gdi::font::range& r : gdi_font(f)->ranges())
      for (uint32_t c = r.first; c < uint32_t(r.first) + r.count; c += 97, ++checked) {
        ASSERT_TRUE(f->has_glyph(c));
        for (uint32_t plane : {0x10000u, 0x20000u}) ASSERT_FALSE(f->has_glyph(plane + c)) << c;
      }
    EXPECT_GT(checked, 10u);
    EXPECT_FALSE(f->has_glyph(U'\U0001F600'));
  }
}

// The GDI fonts of the pool are deleted with it; a font still held is realized again when next
// asked for.
TEST_F(GdiFonts, ClearingTheCacheDeletesTheGdiFonts) {
  tool::handle<gool::font> f = make(u"DejaVu Sans");
  HFONT before = gdi_font(f)->hfont();
  LOGFONTW lf{};
  ASSERT_EQ(GetObjectW(before, sizeof lf, &lf), int(sizeof lf));
  gdi::clear_font_cache();
  EXPECT_EQ(GetObjectW(before, sizeof lf, &lf), 0) << "deleted, not forgotten";
  EXPECT_FALSE(gdi_font(f)->realized());
  EXPECT_EQ(gdi::shared_font_pool().size(), 0u);
  EXPECT_TRUE(gdi::realize_font(gdi_font(f)));
  EXPECT_NE(gdi_font(f)->hfont(), nullptr);
  EXPECT_FALSE(gdi::realize_font(nullptr));
}

TEST_F(GdiFonts, FamilyListsResolveToAnInstalledFamily) {
  struct family_case {
    const char16_t* list;
    const char16_t* family;  // null: the system font's
  } cases[] = {
      {u"DejaVu Serif", u"DejaVu Serif"},
      {u"dejavu serif", u"dejavu serif"},  // as written
      {u"No Such Family, SERIF", u"times new roman"},  // without an installation check
      {u" ; No Such Family;  Liberation Mono ", u"Liberation Mono"},
      {u"system-ui, DejaVu Serif", nullptr},
      // Consolas and Segoe UI are not installed here; Courier New and Arial have metric twins
      {u"monospace", u"courier new"},
      {u"sans-serif", u"arial"},
      {u"No Such Family", nullptr},
      {u"", nullptr},
  };
  for (const family_case& c : cases) {
    SCOPED_TRACE(test_support::utf8(tool::wchars(c.list)));
    EXPECT_EQ(test_support::str(gdi::resolve_font_family(c.list)),
              test_support::str(c.family ? tool::ustring(c.family) : system_family()));
  }
  EXPECT_TRUE(gdi::is_installed_family(u"LIBERATION SANS"));
  EXPECT_FALSE(gdi::is_installed_family(u"No Such Family"));
  EXPECT_TRUE(gdi::is_installed_family(u"Times New Roman")) << "stood in for by its metric twin";
}

TEST_F(GdiFonts, MemoryFontsAreInstalledOncePerName) {
  std::vector<uint8_t> bytes = test_support::file_bytes("/usr/share/fonts/truetype/dejavu/DejaVuMathTeXGyre.ttf");
  std::vector<uint8_t> junk(64, 'x');
  EXPECT_TRUE(add_memory_font(bytes, u"DejaVu Math TeX Gyre"));
  EXPECT_TRUE(add_memory_font(junk, u"dejavu math tex GYRE")) << "known by name: the bytes are not read again";
  EXPECT_TRUE(gdi::is_installed_family(u"DEJAVU MATH TEX GYRE"));
  EXPECT_EQ(test_support::str(gdi::resolve_font_family(u"DejaVu Math TeX Gyre")), u"DejaVu Math TeX Gyre");
  EXPECT_TRUE(make(u"DejaVu Math TeX Gyre")->has_glyph(U'\u222B'));
  EXPECT_FALSE(add_memory_font(junk, u"Junk Face"));
  EXPECT_FALSE(gdi::is_installed_family(u"Junk Face"));
}

// The GDI+ font comes from the wide logical font: a face name past 31 bytes of UTF-8 (twelve
// Han characters) still names its own face, not the interface family.
TEST_F(GdiFonts, GdiplusFontsTakeTheWideFaceName) {
  const std::u16string name = u"\u540D\u6D41\u540D\u6D41\u540D\u6D41\u540D\u6D41\u540D\u6D41\u540D\u6D41";
  ASSERT_TRUE(add_memory_font(renamed_font(droid_fallback, name), name));
  auto cell_ascent = [](GpFont* font) {
    GpFontFamily* family = nullptr;
    UINT16 ascent = 0;
    EXPECT_EQ(GdipGetFamily(font, &family), Gdiplus::Ok);
    GdipGetCellAscent(family, Gdiplus::FontStyleRegular, &ascent);
    GdipDeleteFontFamily(family);
    return ascent;
  };
  auto reference = [&](const char16_t* face) {
    LOGFONTW lf{};
    lf.lfHeight = -20;
    std::u16string(face).copy(lf.lfFaceName, LF_FACESIZE - 1);
    HDC dc = CreateCompatibleDC(nullptr);
    GpFont* font = nullptr;
    EXPECT_EQ(GdipCreateFontFromLogfontW(dc, &lf, &font), Gdiplus::Ok);
    UINT16 ascent = cell_ascent(font);
    GdipDeleteFont(font);
    DeleteDC(dc);
    return ascent;
  };
  ASSERT_NE(reference(u"Droid Sans Fallback"), reference(u"DejaVu Sans"));
  tool::handle<gool::font> f = make(name.c_str());
  ASSERT_TRUE(gdi_font(f)->gdiplus_font());
  EXPECT_EQ(cell_ascent(gdi_font(f)->gdiplus_font()), reference(u"Droid Sans Fallback"));
  EXPECT_TRUE(f->has_glyph(U'\u4E00'));
}

// The fallback search through the document's list, the generic families and the script lists,
// which the language chooses for Han. The lists' Windows families are memory fonts here.
TEST_F(GdiFonts, FallbackSearchTakesTheFirstFamilyWithTheCharacter) {
  for (const char16_t* stand_in : {u"MingLiU-ExtB", u"Microsoft YaHei", u"Meiryo UI", u"Malgun Gothic"})
    ASSERT_TRUE(add_memory_font(renamed_font(droid_fallback, stand_in), stand_in));
  ASSERT_TRUE(add_memory_font(renamed_font(dejavu_sans, u"Miriam"), u"Miriam"));
  tool::handle<gool::font> current = make(u"DejaVu Serif", 14.0f, 700);
  struct fallback_case {
    const char16_t* list;
    const char16_t* language;
    char32_t ch;
    const char16_t* family;  // null: the system font's
  } cases[] = {
      {u"sans-serif", u"zh-tw", U'\u4E00', u"MingLiU-ExtB"},
      {u"sans-serif", u"zh-hant", U'\u4E00', u"MingLiU-ExtB"},
      {u"sans-serif", u"zh-TW", U'\u4E00', u"Microsoft YaHei"},  // languages compare as written
      {u"sans-serif", u"ja", U'\u4E00', u"Meiryo UI"},
      {u"serif", u"zh-tw", U'\u4E00', u"MingLiU-ExtB"},
      {u"serif", u"ja", U'\u4E00', u"Droid Sans Fallback"},  // the system font's linked font
      {u"DejaVu Sans, monospace", u"en", U'\u3042', u"Meiryo UI"},  // kana; monospace ends in sans-serif
      {u"No Such Family", u"ko", U'\uAC00', u"Malgun Gothic"},  // an exhausted list takes the script's
      {u"sans-serif", u"he", U'\u05D0', u"Miriam"},
      {u"No Such Family", u"ar", U'\u0627', nullptr},  // no Arabic family here: the system font has it
      {u"DejaVu Serif, Droid Sans Fallback", u"en", U'\u4E00', u"Droid Sans Fallback"},
      {u"DejaVu Serif", u"en", U'A', u"DejaVu Serif"},
      {u"system-ui", u"en", U'A', nullptr},
      {u"No Such Family", u"en", U'\U0001F600', nullptr},  // no font covers it: the system font
  };
  for (const fallback_case& c : cases) {
    SCOPED_TRACE(test_support::utf8(tool::wchars(c.list)) + " " + test_support::utf8(tool::wchars(c.language)) +
                 " U+" + std::to_string(uint32_t(c.ch)));
    tool::handle<gool::font> out;
    ASSERT_TRUE(gdi::for_each_font(out, c.list, current.ptr(), c.language, 0, c.ch));
    ASSERT_TRUE(out);
    EXPECT_EQ(test_support::str(out->family), test_support::str(c.family ? tool::ustring(c.family) : system_family()));
    EXPECT_EQ(out->size, 14.0f);
    EXPECT_EQ(out->weight, 700) << "the current font's style";
  }
  tool::handle<gool::font> out;
  EXPECT_FALSE(gdi::for_each_font(out, u"serif", nullptr, u"en", 0, U'A'));
}

}  // namespace
}  // namespace mswin::testing
