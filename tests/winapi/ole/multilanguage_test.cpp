// The MultiLanguage object: its interfaces, locale names, the code pages of text and the fonts
// linked to them.
#include <gtest/gtest.h>

#include <string>

#include "mlang.h"
#include "ole.h"
#include "windows.h"
#include "winapi/test_text.h"
#include "winapi_testing.h"

namespace {

// Each constant is a single bit, so sets are built with | and tested with &.
constexpr DWORD pages_latin1 = 0x1, pages_cyrillic = 0x4, pages_hebrew = 0x20, pages_japanese = 0x20000, pages_simplified = 0x40000,
                pages_traditional = 0x100000;

// Holds two interfaces of one object, each with its own reference to release. A failure in the
// constructor is only recorded and leaves `link` null, so every test asserts `link` before it uses
// either pointer.
struct font_link_fixture {
  IMultiLanguage* languages = nullptr;
  IMLangFontLink* link = nullptr;
  font_link_fixture() {
    EXPECT_EQ(CoCreateInstance(CLSID_CMultiLanguage, nullptr, CLSCTX_INPROC_SERVER, IID_IMultiLanguage,
                               reinterpret_cast<void**>(&languages)),
              S_OK);
    if (languages) EXPECT_EQ(languages->QueryInterface(IID_IMLangFontLink, reinterpret_cast<void**>(&link)), S_OK);
  }
  ~font_link_fixture() {
    if (link) link->Release();
    if (languages) languages->Release();
  }
};

TEST(MultiLanguage, InterfacesAndLocaleNames) {
  font_link_fixture f;
  ASSERT_TRUE(f.link);
  void* other = nullptr;
  EXPECT_EQ(f.languages->QueryInterface(IID_IMLangFontLink2, &other), E_NOINTERFACE);
  IUnknown* a = nullptr;
  IUnknown* b = nullptr;
  f.languages->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a));
  f.link->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b));
  // COM identity: asking any interface of an object for IUnknown must give the same pointer, so
  // equal pointers prove that both interfaces belong to one object.
  EXPECT_EQ(a, b) << "one object";
  a->Release();
  b->Release();
  struct locale_case {
    const char16_t* name;
    LCID lcid;
  } cases[] = {{u"en-US", 0x0409}, {u"ja-JP", 0x0411}, {u"zh-TW", 0x0404}, {u"xx-nothing", 0}};
  for (const locale_case& c : cases) {
    SCOPED_TRACE(winapi_test::narrow(c.name));
    BSTR name = SysAllocString(c.name);
    // Starts at 1, a value no case expects, so the 0 of the unknown name shows that the failing
    // call still wrote its output.
    LCID lcid = 1;
    EXPECT_EQ(f.languages->GetLcidFromRfc1766(&lcid, name), c.lcid ? S_OK : E_FAIL);
    EXPECT_EQ(lcid, c.lcid);
    SysFreeString(name);
  }
}

TEST(MultiLanguage, CodePagesOfText) {
  font_link_fixture f;
  ASSERT_TRUE(f.link);
  // `has` lists bits that must be set and `lacks` bits that must be clear; bits in neither are not
  // checked. `processed` counts UTF-16 units, not characters: the run ends before the first
  // character that shares no code page with those before it. For U+05D0 U+0416 that is 1 of 2
  // units; for the surrogate pair followed by x it is 2 of 3.
  struct text_case {
    const char16_t* text;
    DWORD has, lacks;
    long processed;
  } cases[] = {
      {u"A", pages_latin1 | pages_cyrillic | pages_hebrew | pages_japanese, 0, 1},
      {u"\u0416", pages_cyrillic, pages_latin1 | pages_hebrew, 1},
      {u"\u4E2D", pages_simplified | pages_traditional | pages_japanese, pages_latin1 | pages_cyrillic, 1},
      {u"A\u0416b", pages_cyrillic, pages_latin1, 3},  // letters of every code page go with any
      {u"\u05D0\u0416", pages_hebrew, pages_cyrillic, 1},  // no code page has both
      {u"\U0001F600x", 0, pages_latin1, 2},  // a pair is one character, of no code page
  };
  for (const text_case& c : cases) {
    SCOPED_TRACE(winapi_test::narrow(c.text));
    DWORD pages = 0;
    long processed = 0;
    long length = long(std::char_traits<char16_t>::length(c.text));
    ASSERT_EQ(f.link->GetStrCodePages(c.text, length, 0, &pages, &processed), S_OK);
    EXPECT_EQ(pages & c.has, c.has);
    EXPECT_EQ(pages & c.lacks, 0u);
    EXPECT_EQ(processed, c.processed);
  }
  DWORD pages = 0;
  // With no priority, "A" belongs to several code pages; with a priority set the answer narrows to
  // the pages in both. The processed count may be null.
  EXPECT_EQ(f.link->GetStrCodePages(u"A", 1, pages_cyrillic, &pages, nullptr), S_OK);
  EXPECT_EQ(pages, pages_cyrillic) << "the priority pages among the common ones";
  EXPECT_EQ(f.link->GetCharCodePages(u'\u05D0', &pages), S_OK);
  EXPECT_EQ(pages & pages_hebrew, pages_hebrew);
  EXPECT_EQ(f.link->CodePageToCodePages(1251, &pages), S_OK);
  EXPECT_EQ(pages, pages_cyrillic);
  EXPECT_EQ(f.link->CodePageToCodePages(65001, &pages), E_FAIL);
  UINT code_page = 0;
  // The default code page wins when the set contains it: 950 is kept here. Below, 1252 lies
  // outside the set, so the answer comes from the set itself, 936.
  EXPECT_EQ(f.link->CodePagesToCodePage(pages_simplified | pages_traditional, 950, &code_page), S_OK);
  EXPECT_EQ(code_page, 950u);
  EXPECT_EQ(f.link->CodePagesToCodePage(pages_simplified | pages_traditional, 1252, &code_page), S_OK);
  EXPECT_EQ(code_page, 936u);
  EXPECT_EQ(f.link->GetStrCodePages(u"A", 0, 0, &pages, nullptr), E_INVALIDARG);
}

// A linked font keeps the source's logical font with the face name of a family that has the
// code pages' characters: the source's own when it has them.
TEST(MultiLanguage, MappedFontsHaveTheCharacters) {
  font_link_fixture f;
  ASSERT_TRUE(f.link);
  LOGFONTW source{};
  source.lfHeight = -18;
  source.lfWeight = FW_BOLD;
  // `copy` writes no terminator; the zero-initialised structure supplies it.
  std::u16string(u"DejaVu Sans").copy(source.lfFaceName, LF_FACESIZE);
  HFONT font = CreateFontIndirectW(&source);
  HDC dc = CreateCompatibleDC(nullptr);
  struct map_case {
    char16_t ch;
    const char16_t* face;
  } cases[] = {{u'\u4E2D', u"Droid Sans Fallback"}, {u'\u0416', u"DejaVu Sans"}, {u'\u05D0', u"DejaVu Sans"}};
  for (const map_case& c : cases) {
    SCOPED_TRACE(int(c.ch));
    DWORD pages = 0;
    // The character's own code pages drive the mapping: the Chinese character must change the
    // face, while the Cyrillic and Hebrew ones must keep the source's.
    ASSERT_EQ(f.link->GetCharCodePages(c.ch, &pages), S_OK);
    HFONT mapped = nullptr;
    ASSERT_EQ(f.link->MapFont(dc, pages, font, &mapped), S_OK);
    LOGFONTW read{};
    ASSERT_EQ(GetObjectW(mapped, sizeof read, &read), int(sizeof read));
    EXPECT_EQ(std::u16string(read.lfFaceName), c.face);
    EXPECT_EQ(read.lfHeight, -18);
    EXPECT_EQ(read.lfWeight, FW_BOLD);
    WORD glyph = 0;
    HGDIOBJ previous = SelectObject(dc, mapped);
    GetGlyphIndicesW(dc, &c.ch, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS);
    // The mapped font leaves the DC before it is released, since a font should not be freed while
    // selected.
    SelectObject(dc, previous);
    // With GGI_MARK_NONEXISTING_GLYPHS a missing glyph is reported as 0xFFFF, so any other index
    // means the mapped font really has the character.
    EXPECT_NE(glyph, 0xFFFF);
    EXPECT_EQ(f.link->ReleaseFont(mapped), S_OK);
    EXPECT_EQ(GetObjectW(mapped, sizeof read, &read), 0) << "released";
  }
  HFONT mapped = nullptr;
  // Neither an empty code page set nor a null source font can be mapped, and both failures leave
  // `mapped` null.
  EXPECT_EQ(f.link->MapFont(dc, 0, font, &mapped), E_FAIL);
  EXPECT_EQ(f.link->MapFont(dc, pages_latin1, nullptr, &mapped), E_FAIL);
  EXPECT_EQ(mapped, nullptr);
  DeleteDC(dc);
  DeleteObject(font);
}

}  // namespace
