// The layer's GDI fonts: logical fonts resolved to the face DirectWrite matches for the same
// family, weight and slant (and GDI+ fonts made from them), what the selected font covers,
// its glyphs, the families enumerated, private memory fonts, and the handle rules of fonts
// in device contexts.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "gdiplus_flat.h"
#include "support/file_bytes.h"
#include "windows.h"
#include "winapi/dwrite/dwrite_fixture.h"
#include "winapi_testing.h"

namespace {

// A negative height asks for an em of that many pixels and a positive one for a whole cell, so the
// default of -20 gives a 20 pixel em.
LOGFONTW logical_font(const char16_t* face, LONG height = -20, LONG weight = FW_NORMAL, bool italic = false) {
  LOGFONTW f{};
  f.lfHeight = height;
  f.lfWeight = weight;
  f.lfItalic = italic;
  f.lfCharSet = DEFAULT_CHARSET;
  // copy() writes no terminator. The structure is zeroed and at most 31 units are copied, so the
  // last one stays zero and a longer name is cut.
  std::u16string(face).copy(f.lfFaceName, LF_FACESIZE - 1);
  return f;
}

// A memory device context with the font selected, deselected and deleted at the end.
struct font_dc {
  // Members are initialised in the order they are declared, and previous needs both dc and font,
  // so the three must stay in this order.
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font;
  HGDIOBJ previous;
  explicit font_dc(const LOGFONTW& logfont) : font(CreateFontIndirectW(&logfont)), previous(SelectObject(dc, font)) {}
  ~font_dc() {
    // The earlier object goes back first, so the font is no longer selected in this context when
    // its handle is deleted.
    SelectObject(dc, previous);
    DeleteObject(font);
    DeleteDC(dc);
  }
};

std::string face_file(const char16_t* family, DWRITE_FONT_WEIGHT weight, DWRITE_FONT_STYLE style) {
  auto font = dwrite_test::font(family, weight, style);
  dwrite_test::ptr<IDWriteFontFace> face;
  // With no matching font the face pointer stays null, and callers must check the path they get
  // back before comparing with it.
  if (font) font->CreateFontFace(face.out());
  return winapi_testing::font_file_path(face.get());
}

TEST(GdiFonts, LogicalFontsResolveToTheFaceDirectWriteMatches) {
  struct row {
    const char16_t* face;
    LONG weight;
    bool italic;
    const char16_t* family;  // what DirectWrite is asked for the same face
    DWRITE_FONT_WEIGHT dwrite_weight;
  } rows[] = {
      {u"DejaVu Sans", FW_NORMAL, false, u"DejaVu Sans", DWRITE_FONT_WEIGHT_NORMAL},
      {u"DejaVu Sans", FW_BOLD, false, u"DejaVu Sans", DWRITE_FONT_WEIGHT_BOLD},
      {u"dejavu serif", 0, false, u"DejaVu Serif", DWRITE_FONT_WEIGHT_NORMAL},  // any case; weight 0 is normal
      {u"Arial", FW_NORMAL, false, u"Liberation Sans", DWRITE_FONT_WEIGHT_NORMAL},  // a metric alias
      {u"Times New Roman", FW_BOLD, true, u"Liberation Serif", DWRITE_FONT_WEIGHT_BOLD},
      {u"No Such Family", FW_NORMAL, false, u"DejaVu Sans", DWRITE_FONT_WEIGHT_NORMAL},  // the interface family
      {u"", FW_NORMAL, false, u"DejaVu Sans", DWRITE_FONT_WEIGHT_NORMAL},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(winapi_test::narrow(r.face) + (r.italic ? " italic " : " ") + std::to_string(r.weight));
    std::string expected = face_file(r.family, r.dwrite_weight, r.italic ? DWRITE_FONT_STYLE_ITALIC : DWRITE_FONT_STYLE_NORMAL);
    // A memory font has an empty path, so an empty expectation could match a font that came from
    // no file. The row stops here instead.
    ASSERT_FALSE(expected.empty());
    LOGFONTW logfont = logical_font(r.face, -20, r.weight, r.italic);
    HFONT font = CreateFontIndirectW(&logfont);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(winapi_testing::font_file_path(font), expected);
    // GDI+ draws with the same face: its design metrics are that face's.
    HDC dc = CreateCompatibleDC(nullptr);
    GpFont* gp = nullptr;
    ASSERT_EQ(GdipCreateFontFromLogfontW(dc, &logfont, &gp), Gdiplus::Ok);
    GpFontFamily* family = nullptr;
    ASSERT_EQ(GdipGetFamily(gp, &family), Gdiplus::Ok);
    DWRITE_FONT_METRICS m{};
    dwrite_test::font(r.family, r.dwrite_weight)->GetMetrics(&m);
    UINT16 em = 0, ascent = 0, descent = 0, spacing = 0;
    // The flags are rebuilt from the row: weights 0 and 400 give no bold flag, and 700 with italic
    // gives both. The family has to be asked with the style of the font made from it, as design
    // metrics belong to one face.
    INT style = (r.weight > 400 ? Gdiplus::FontStyleBold : 0) | (r.italic ? Gdiplus::FontStyleItalic : 0);
    EXPECT_EQ(GdipGetEmHeight(family, style, &em), Gdiplus::Ok);
    EXPECT_EQ(GdipGetCellAscent(family, style, &ascent), Gdiplus::Ok);
    EXPECT_EQ(GdipGetCellDescent(family, style, &descent), Gdiplus::Ok);
    EXPECT_EQ(GdipGetLineSpacing(family, style, &spacing), Gdiplus::Ok);
    EXPECT_EQ(em, m.designUnitsPerEm);
    EXPECT_EQ(ascent, m.ascent);
    EXPECT_EQ(descent, m.descent);
    // Line spacing runs from baseline to baseline, so it takes in the line gap that the cell
    // ascent and descent leave out.
    EXPECT_EQ(spacing, m.ascent + m.descent + m.lineGap);
    REAL size = 0;
    EXPECT_EQ(GdipGetFontSize(gp, &size), Gdiplus::Ok);
    EXPECT_EQ(size, 20.0f) << "a character height is the em size";
    // GdipGetFamily hands out a family object of its own, which is released separately from the
    // font.
    GdipDeleteFontFamily(family);
    GdipDeleteFont(gp);
    DeleteDC(dc);
    DeleteObject(font);
  }
}

TEST(GdiFonts, GdiplusSizesFromCellHeightsAndFromDeviceContexts) {
  DWRITE_FONT_METRICS m{};
  dwrite_test::font(u"DejaVu Sans")->GetMetrics(&m);
  // A negative height is the em itself and zero takes the default of 16. A positive height covers
  // ascent plus descent, so it is scaled down: with a design em of 2048 and a cell of 2384 units,
  // 40 would give an em of about 34.4.
  struct row {
    LONG height;
    float em;
  } rows[] = {{-13, 13.0f}, {0, 16.0f}, {40, float(40.0 * m.designUnitsPerEm / (m.ascent + m.descent))}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.height);
    // The font stays selected only while f lives, so the GDI+ font has to be made from the context
    // inside this pass.
    font_dc f(logical_font(u"DejaVu Sans", r.height));
    GpFont* gp = nullptr;
    ASSERT_EQ(GdipCreateFontFromDC(f.dc, &gp), Gdiplus::Ok);
    REAL size = 0;
    GdipGetFontSize(gp, &size);
    EXPECT_FLOAT_EQ(size, r.em);
    GdipDeleteFont(gp);
  }
  GpFont* gp = nullptr;
  LOGFONTW logfont = logical_font(u"DejaVu Sans");
  // 0x1234 stands in for a handle that no call returned. It must be refused with a status, and so
  // must a null context even when the logical font is good.
  EXPECT_EQ(GdipCreateFontFromDC(reinterpret_cast<HDC>(0x1234), &gp), Gdiplus::InvalidParameter);
  EXPECT_EQ(GdipCreateFontFromLogfontW(nullptr, &logfont, &gp), Gdiplus::InvalidParameter);
  EXPECT_EQ(GdipGetEmHeight(nullptr, 0, nullptr), Gdiplus::InvalidParameter);
}

TEST(GdiFonts, GetObjectGivesTheLogicalFontAsMade) {
  LOGFONTW made = logical_font(u"Arial", -17, FW_BOLD, true);
  HFONT font = CreateFontIndirectW(&made);
  // With no buffer the call reports the size needed, and nothing is written.
  EXPECT_EQ(GetObjectW(font, 0, nullptr), int(sizeof(LOGFONTW)));
  LOGFONTW read{};
  ASSERT_EQ(GetObjectW(font, sizeof read, &read), int(sizeof(LOGFONTW)));
  EXPECT_EQ(std::u16string(read.lfFaceName), u"Arial") << "the name asked for, not the face found";
  EXPECT_EQ(read.lfHeight, -17);
  EXPECT_EQ(read.lfWeight, FW_BOLD);
  EXPECT_EQ(read.lfItalic, 1);
  // A buffer one byte short gets nothing, not a cut structure. The error code is read straight
  // afterwards, before another call can replace it.
  EXPECT_EQ(GetObjectW(font, sizeof read - 1, &read), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_EQ(GetObjectW(font, sizeof read, &read), 0) << "a deleted font";
  EXPECT_EQ(CreateFontIndirectW(nullptr), nullptr);
}

// A font selected into a context is used until another is; deleting its handle does not pull
// it from under the context.
TEST(GdiFonts, SelectingFontsIntoDeviceContexts) {
  HDC dc = CreateCompatibleDC(nullptr);
  LOGFONTW serif = logical_font(u"DejaVu Serif"), mono = logical_font(u"DejaVu Sans Mono");
  HFONT a = CreateFontIndirectW(&serif), b = CreateFontIndirectW(&mono);
  HGDIOBJ stock = SelectObject(dc, a);
  ASSERT_NE(stock, nullptr);
  LOGFONTW read{};
  // Reading the returned object as a LOGFONTW shows that it is a font and not some other kind of
  // object.
  EXPECT_EQ(GetObjectW(stock, sizeof read, &read), int(sizeof read)) << "a new context holds the stock font";
  EXPECT_EQ(SelectObject(dc, b), HGDIOBJ(a));
  HDC other = CreateCompatibleDC(nullptr);
  // The second context hands back the same stock handle as the first did, and b is now selected in
  // both contexts.
  EXPECT_EQ(SelectObject(other, b), stock) << "a font may be in several contexts";
  WORD before = 0, after = 0;
  // The glyph index is taken while b's handle is still valid. The same query after the deletion
  // must agree, which shows that the context still draws on the font.
  EXPECT_EQ(GetGlyphIndicesW(dc, u"m", 1, &before, 0), 1u);
  EXPECT_TRUE(DeleteObject(b));
  EXPECT_EQ(GetGlyphIndicesW(dc, u"m", 1, &after, 0), 1u);
  EXPECT_EQ(after, before);
  EXPECT_EQ(SelectObject(dc, b), nullptr) << "the deleted handle";
  // The context still reports b as its previous object although that handle can no longer be
  // selected. The refused call just above therefore left the selection as it was.
  EXPECT_EQ(SelectObject(dc, stock), HGDIOBJ(b));
  EXPECT_TRUE(DeleteObject(stock)) << "stock objects are never deleted";
  // The deletion reported success, yet the stock font can still be read.
  EXPECT_EQ(GetObjectW(stock, sizeof read, &read), int(sizeof read));
  DeleteObject(a);
  DeleteDC(other);
  DeleteDC(dc);
}

TEST(GdiFonts, GlyphIndicesOfUnits) {
  font_dc f(logical_font(u"DejaVu Sans"));
  auto face = dwrite_test::face(u"DejaVu Sans");
  const char16_t text[] = u"Ab\u4E00\xD83D\u00E9";  // a Han character DejaVu lacks, a lone surrogate
  UINT32 codes[5];
  // Each unit is widened by itself, so the lone surrogate reaches DirectWrite as the code point
  // 0xD83D and is not paired with its neighbour.
  for (int i = 0; i < 5; ++i) codes[i] = text[i];
  UINT16 expected[5];
  face->GetGlyphIndices(codes, 5, expected);
  for (DWORD flags : {DWORD(0), DWORD(GGI_MARK_NONEXISTING_GLYPHS)}) {
    SCOPED_TRACE(flags);
    WORD glyphs[5] = {};
    ASSERT_EQ(GetGlyphIndicesW(f.dc, text, 5, glyphs, flags), 5u);
    // Without the flag a character the font lacks gives glyph 0, the face's missing glyph. With it
    // the result is 0xFFFF, which can't be taken for a drawable glyph.
    WORD missing = flags ? 0xFFFF : 0;
    EXPECT_EQ(glyphs[0], expected[0]);
    // Equality with DirectWrite would also hold if both lacked the letter, so the index must be a
    // real one too.
    EXPECT_NE(glyphs[0], 0);
    EXPECT_EQ(glyphs[1], expected[1]);
    EXPECT_EQ(glyphs[2], missing);
    EXPECT_EQ(glyphs[3], missing);
    EXPECT_EQ(glyphs[4], expected[4]);
  }
  WORD glyph = 0;
  // A negative count, a null text and an unknown context each give GDI_ERROR rather than a count
  // of zero.
  EXPECT_EQ(GetGlyphIndicesW(f.dc, u"A", -1, &glyph, 0), DWORD(GDI_ERROR));
  EXPECT_EQ(GetGlyphIndicesW(f.dc, nullptr, 1, &glyph, 0), DWORD(GDI_ERROR));
  EXPECT_EQ(GetGlyphIndicesW(reinterpret_cast<HDC>(0x1234), u"A", 1, &glyph, 0), DWORD(GDI_ERROR));
}

// The ranges are those DirectWrite's face reports, cut to UTF-16 units, ascending and disjoint.
TEST(GdiFonts, UnicodeRangesOfTheSelectedFont) {
  for (const char16_t* family : {u"DejaVu Sans", u"Droid Sans Fallback"}) {
    SCOPED_TRACE(winapi_test::narrow(family));
    font_dc f(logical_font(family));
    // The first call has no buffer and returns the bytes needed. The second fills a buffer of that
    // size and must return the same number.
    DWORD size = GetFontUnicodeRanges(f.dc, nullptr);
    ASSERT_GE(size, sizeof(GLYPHSET));
    std::vector<uint8_t> buffer(size);
    auto* set = reinterpret_cast<GLYPHSET*>(buffer.data());
    ASSERT_EQ(GetFontUnicodeRanges(f.dc, set), size);
    EXPECT_EQ(set->cbThis, size);
    // GLYPHSET already declares one range, so the size is counted from where the ranges start:
    // three ranges take 16 + 3 * 4 = 28 bytes.
    EXPECT_EQ(size, offsetof(GLYPHSET, ranges) + set->cRanges * sizeof(WCRANGE));
    auto font = dwrite_test::font(family);
    DWORD covered = 0, total = 0;
    UINT32 next = 0;
    for (DWORD i = 0; i < set->cRanges; ++i) {
      const WCRANGE& r = set->ranges[i];
      // next is the first unit after the previous range. A range of 95 glyphs from 0x20 leaves it
      // at 0x7F, and a following range may start there but not before.
      EXPECT_GE(r.wcLow, next);
      ASSERT_GT(r.cGlyphs, 0);
      // The end is held in 32 bits, so a range that reaches 0xFFFF ends at 0x10000 instead of
      // wrapping to 0.
      next = UINT32(r.wcLow) + r.cGlyphs;
      EXPECT_LE(next, 0x10000u);
      total += r.cGlyphs;
    }
    EXPECT_EQ(set->cGlyphsSupported, total);
    // Every 16-bit unit is put to DirectWrite in turn. As the ranges don't overlap, their lengths
    // add up to the number of units found here.
    for (UINT32 c = 0; c < 0x10000; ++c) {
      BOOL exists = FALSE;
      font->HasCharacter(c, &exists);
      covered += exists;
    }
    EXPECT_EQ(total, covered);
  }
  EXPECT_EQ(GetFontUnicodeRanges(reinterpret_cast<HDC>(0x1234), nullptr), 0u);
}

// Collects what one enumeration reports. The callback reaches it through the LPARAM, so it must
// outlive the call. The default limit is so high that a listing runs to its end.
struct enumerated {
  std::vector<LOGFONTW> fonts;
  std::vector<DWORD> types;
  int stop_after = 1 << 30;
};

int CALLBACK collect_font(const LOGFONTW* logfont, const TEXTMETRICW* metrics, DWORD type, LPARAM data) {
  auto* out = reinterpret_cast<enumerated*>(data);
  out->fonts.push_back(*logfont);
  out->types.push_back(type);
  EXPECT_EQ(metrics->tmWeight, logfont->lfWeight);
  // Zero ends the enumeration. With stop_after 2, the first font leaves 1 < 2 and returns 1, and
  // the second returns 0.
  return int(out->fonts.size()) < out->stop_after ? 1 : 0;
}

TEST(GdiFonts, EnumeratingFamiliesAndFaces) {
  LOGFONTW all = logical_font(u"");
  enumerated families;
  // The enumeration returns the last value the callback gave, so 1 means that it was never told to
  // stop.
  EXPECT_EQ(EnumFontFamiliesExW(GetDC(nullptr), &all, collect_font, LPARAM(&families), 0), 1);
  std::set<std::u16string> names;
  for (const LOGFONTW& f : families.fonts) EXPECT_TRUE(names.insert(f.lfFaceName).second) << "each family once";
  for (const char16_t* family : {u"DejaVu Sans", u"DejaVu Serif", u"Liberation Sans", u"Droid Sans Fallback"})
    EXPECT_EQ(names.count(family), 1u) << winapi_test::narrow(family);
  for (DWORD type : families.types) EXPECT_EQ(type, DWORD(TRUETYPE_FONTTYPE));

  // The name is asked for in lower case, while the faces must carry the family's own spelling.
  LOGFONTW one = logical_font(u"liberation serif");
  enumerated faces;
  EnumFontFamiliesExW(GetDC(nullptr), &one, collect_font, LPARAM(&faces), 0);
  std::set<std::pair<LONG, int>> styles;
  for (const LOGFONTW& f : faces.fonts) {
    EXPECT_EQ(std::u16string(f.lfFaceName), u"Liberation Serif");
    styles.insert({f.lfWeight, f.lfItalic});
  }
  EXPECT_EQ(styles, (std::set<std::pair<LONG, int>>{{400, 0}, {400, 1}, {700, 0}, {700, 1}}));

  // A Windows family the system stands in for, as fonts made by its name take the stand-in:
  // asked by name, its faces are reported under that name; a name nothing stands for, none.
  LOGFONTW aliased = logical_font(u"Arial");
  enumerated arial;
  EnumFontFamiliesExW(GetDC(nullptr), &aliased, collect_font, LPARAM(&arial), 0);
  ASSERT_FALSE(arial.fonts.empty());
  for (const LOGFONTW& f : arial.fonts) EXPECT_EQ(std::u16string(f.lfFaceName), u"Arial");
  EXPECT_EQ(names.count(u"Arial"), 0u) << "the whole list names the installed families only";
  LOGFONTW unknown = logical_font(u"No Such Family At All");
  enumerated none;
  // This 0 means that the callback was never called, while the 0 of the stopped listing below
  // comes from the callback itself. The number of fonts collected tells them apart.
  EXPECT_EQ(EnumFontFamiliesExW(GetDC(nullptr), &unknown, collect_font, LPARAM(&none), 0), 0);
  EXPECT_TRUE(none.fonts.empty());

  enumerated stopped;
  stopped.stop_after = 2;
  EXPECT_EQ(EnumFontFamiliesExW(GetDC(nullptr), &all, collect_font, LPARAM(&stopped), 0), 0);
  EXPECT_EQ(stopped.fonts.size(), 2u);
}

// Memory fonts are found by logical fonts, before installed families, and are not enumerated.
TEST(GdiFonts, MemoryFontsArePrivateToTheProcess) {
  const char16_t* family = u"DejaVu Math TeX Gyre";
  LOGFONTW logfont = logical_font(family);
  // Made before the bytes are added, so the name can only resolve to a face that lives in a file.
  HFONT before = CreateFontIndirectW(&logfont);
  EXPECT_NE(winapi_testing::font_file_path(before), "") << "not installed: the interface family";
  std::vector<uint8_t> bytes = test_support::file_bytes("/usr/share/fonts/truetype/dejavu/DejaVuMathTeXGyre.ttf");
  ASSERT_FALSE(bytes.empty());
  DWORD count = 0;
  EXPECT_NE(AddFontMemResourceEx(bytes.data(), DWORD(bytes.size()), nullptr, &count), nullptr);
  EXPECT_EQ(count, 1u);
  HFONT after = CreateFontIndirectW(&logfont);
  EXPECT_EQ(winapi_testing::font_file_path(after), "") << "read from the bytes";
  font_dc f(logfont);
  WORD glyph = 0;
  // The integral sign is looked up with missing glyphs marked, so an answer other than 0xFFFF
  // shows that the selected font covers it.
  EXPECT_EQ(GetGlyphIndicesW(f.dc, u"\u222B", 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS), 1u);
  EXPECT_NE(glyph, 0xFFFF);
  LOGFONTW one = logical_font(family);
  enumerated faces;
  EnumFontFamiliesExW(GetDC(nullptr), &one, collect_font, LPARAM(&faces), 0);
  EXPECT_TRUE(faces.fonts.empty());

  std::vector<uint8_t> text(100, 'x');
  EXPECT_EQ(AddFontMemResourceEx(text.data(), DWORD(text.size()), nullptr, &count), nullptr);
  // count still held 1 from the successful call, so a refusal has to write the zero itself.
  EXPECT_EQ(count, 0u);
  // These 64 bytes open like a real font but lack the tables that follow, so recognising the start
  // of the data isn't enough to accept it.
  std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 64);
  EXPECT_EQ(AddFontMemResourceEx(cut.data(), DWORD(cut.size()), nullptr, &count), nullptr);
  EXPECT_EQ(AddFontMemResourceEx(nullptr, 10, nullptr, &count), nullptr);
  DeleteObject(before);
  DeleteObject(after);
}

}  // namespace
