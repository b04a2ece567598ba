// The MultiLanguage object. Code pages are the font-signature bits of the Windows ANSI code
// pages (1252 is bit 0 ... 1361 bit 21); a character belongs to a code page when the layer's
// converter encodes it there without a substitute or a best fit. A font is linked for code
// pages through a character that stands for the first of them: the source font when its face
// has that character, else the first installed family whose regular face has it.
#include "ole/multilanguage.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "com/ref_count.h"
#include "dwrite/system_fonts.h"
#include "gdi/font_objects.h"
#include "mlang.h"
#include "winnls.h"

namespace winapi::ole {
namespace {

// Answers which code pages can hold a text or are covered by a font, with one constant table
// behind both. Text goes through code_pages_of, which tries a conversion for each row; fonts go
// through face_has, which looks for a row's sample character. MapFont turns to family_with when
// the source face lacks the sample. Between calls the object keeps only its reference count, so
// its methods need no set order.
struct code_page_bit {
  UINT code_page;
  DWORD bit;
  char16_t sample;  // a character of the code page that few others have
};

// Row order matters: searches by mask take the first matching row, so 1252 wins over the rest.
// Rows 936 and 950 share a sample, as do 949 and 1361, so a face with U+4E2D reports 0x140000,
// both bits together.
constexpr code_page_bit code_page_bits[] = {
    {1252, 0x1, u'A'},          {1250, 0x2, u'\u0141'},      {1251, 0x4, u'\u0416'},       {1253, 0x8, u'\u03A9'},
    {1254, 0x10, u'\u011F'},    {1255, 0x20, u'\u05D0'},     {1256, 0x40, u'\u0627'},      {1257, 0x80, u'\u0105'},
    {1258, 0x100, u'\u01B0'},   {874, 0x10000, u'\u0E01'},   {932, 0x20000, u'\u3042'},    {936, 0x40000, u'\u4E2D'},
    {949, 0x80000, u'\uAC00'},  {950, 0x100000, u'\u4E2D'},  {1361, 0x200000, u'\uAC00'},
};

DWORD code_pages_of(const WCHAR* units, int length) {
  DWORD pages = 0;
  for (const code_page_bit& c : code_page_bits) {
    char bytes[16];
    BOOL substituted = FALSE;
    // Both tests are needed: an unencodable character can still yield bytes, those of the default
    // character, and only the flag tells. A conversion that fails returns 0 and adds no bit.
    if (WideCharToMultiByte(c.code_page, WC_NO_BEST_FIT_CHARS, units, length, bytes, sizeof bytes, nullptr,
                            &substituted) > 0 &&
        !substituted)
      pages |= c.bit;
  }
  return pages;
}

bool face_has(const gdi::gdi_font& font, char16_t ch) {
  BOOL exists = FALSE;
  return font.font && SUCCEEDED(font.font->HasCharacter(ch, &exists)) && exists;
}

// The installed family whose regular face has the character; empty when none has.
std::u16string family_with(char16_t ch) {
  auto collection = com::ref<IDWriteFontCollection>::adopt(dwrite::system_collection());
  // Collection order decides, and a family that fails any step is skipped. A null collection ends
  // in the empty result.
  for (UINT32 i = 0; collection && i < collection->GetFontFamilyCount(); ++i) {
    com::ref<IDWriteFontFamily> family;
    com::ref<IDWriteFont> face;
    BOOL exists = FALSE;
    if (SUCCEEDED(collection->GetFontFamily(i, family.out())) &&
        SUCCEEDED(family->GetFirstMatchingFont(DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STRETCH_NORMAL,
                                               DWRITE_FONT_STYLE_NORMAL, face.out())) &&
        SUCCEEDED(face->HasCharacter(ch, &exists)) && exists)
      return gdi::family_name(family.get());
  }
  return {};
}

class multi_language final : public IMultiLanguage, public IMLangFontLink {
 public:
  // Both bases derive from IUnknown, so the cast must name one. IUnknown is answered through
  // IMultiLanguage whichever interface was asked, because COM compares that pointer for identity.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (!out) return E_POINTER;
    IUnknown* face = nullptr;
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IMultiLanguage))
      face = static_cast<IMultiLanguage*>(this);
    else if (IsEqualIID(id, IID_IMLangFontLink))
      face = static_cast<IMLangFontLink*>(this);
    return com::hand_out(face, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return references_.add(); }
  ULONG STDMETHODCALLTYPE Release() override { return references_.release(this); }

  // IUnknown takes vtable slots 0 to 2, so an interface's own methods count from 3. These stubs
  // leave their arguments untouched.
  HRESULT STDMETHODCALLTYPE slot_3() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE slot_4() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE slot_5() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE slot_6() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE slot_7() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE slot_8() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE slot_9() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE slot_10() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE slot_11() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE slot_12() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE slot_13() override { return E_NOTIMPL; }
  // Flags of 0 make a neutral name resolve to its most usual region, "de" to the LCID of de_DE. An
  // empty, non-null name succeeds with LOCALE_INVARIANT.
  HRESULT STDMETHODCALLTYPE GetLcidFromRfc1766(LCID* locale, BSTR rfc1766) override {
    if (!locale || !rfc1766) return E_INVALIDARG;
    *locale = LocaleNameToLCID(rfc1766, 0);
    return *locale ? S_OK : E_FAIL;
  }

  HRESULT STDMETHODCALLTYPE GetCharCodePages(WCHAR ch, DWORD* code_pages) override {
    if (!code_pages) return E_INVALIDARG;
    *code_pages = code_pages_of(&ch, 1);
    return S_OK;
  }
  // The longest start of the text whose characters share a code page: their common pages,
  // those of the priority ones when any is common.
  HRESULT STDMETHODCALLTYPE GetStrCodePages(const WCHAR* text, long length, DWORD priority, DWORD* code_pages,
                                            long* processed) override {
    if (!text || length <= 0 || !code_pages) return E_INVALIDARG;
    // All bits set lets the first character decide alone. With characters on pages 0x6, 0x4 and
    // 0x1, common goes 0x6, 0x4, then would be 0, so two are taken with 0x4.
    DWORD common = ~DWORD(0);
    long i = 0;
    while (i < length) {
      // A high surrogate is converted together with the unit after it; at the very end of the text
      // it goes alone.
      int units = i + 1 < length && text[i] >= 0xD800 && text[i] < 0xDC00 ? 2 : 1;
      DWORD pages = code_pages_of(text + i, units);
      // The first character is taken even when no page has it, so a caller stepping by the
      // processed count moves on.
      if (i > 0 && !(common & pages)) break;
      common &= pages;
      i += units;
    }
    *code_pages = (common & priority) ? common & priority : common;
    // Counts UTF-16 units, so a surrogate pair adds 2.
    if (processed) *processed = i;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CodePageToCodePages(UINT code_page, DWORD* code_pages) override {
    if (!code_pages) return E_INVALIDARG;
    for (const code_page_bit& c : code_page_bits)
      if (c.code_page == code_page) return *code_pages = c.bit, S_OK;
    *code_pages = 0;
    return E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE CodePagesToCodePage(DWORD code_pages, UINT default_code_page, UINT* code_page) override {
    if (!code_page) return E_INVALIDARG;
    // The default wins only if its bit is in the mask: 0x20001 with default 932 gives 932, but
    // with default 1250 gives 1252.
    for (const code_page_bit& c : code_page_bits)
      if (c.code_page == default_code_page && (code_pages & c.bit)) return *code_page = c.code_page, S_OK;
    for (const code_page_bit& c : code_page_bits)
      if (code_pages & c.bit) return *code_page = c.code_page, S_OK;
    *code_page = 0;
    return E_FAIL;
  }

  HRESULT STDMETHODCALLTYPE GetFontCodePages(HDC, HFONT font, DWORD* code_pages) override {
    auto object = gdi::find_font(font);
    if (!object || !code_pages) return E_INVALIDARG;
    *code_pages = 0;
    for (const code_page_bit& c : code_page_bits)
      if (face_has(*object, c.sample)) *code_pages |= c.bit;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE MapFont(HDC, DWORD code_pages, HFONT source, HFONT* font) override {
    if (!font) return E_INVALIDARG;
    *font = nullptr;
    auto object = gdi::find_font(source);
    // Only the first matching row counts: 0x60000 is linked through the sample of 932, and 936 is
    // not checked. A mask without a known bit fails.
    auto first = std::find_if(std::begin(code_page_bits), std::end(code_page_bits),
                              [&](const code_page_bit& c) { return (code_pages & c.bit) != 0; });
    if (!object || first == std::end(code_page_bits)) return E_FAIL;
    LOGFONTW linked = object->logfont;
    if (!face_has(*object, first->sample)) {
      std::u16string family = family_with(first->sample);
      if (family.empty()) return E_FAIL;
      // Clearing the whole name supplies the terminator, since copy writes none; longer names are
      // cut to LF_FACESIZE - 1 units. The other fields keep the source font's values.
      std::fill(std::begin(linked.lfFaceName), std::end(linked.lfFaceName), u'\0');
      family.copy(linked.lfFaceName, LF_FACESIZE - 1);
    }
    *font = gdi::add_font(gdi::resolve_font(linked));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ReleaseFont(HFONT font) override { return DeleteObject(font) ? S_OK : E_INVALIDARG; }
  // No font mapping is cached here, so there is nothing to reset.
  HRESULT STDMETHODCALLTYPE ResetFontMapping() override { return S_OK; }

 private:
  com::ref_count references_;
};

}  // namespace

HRESULT create_multi_language(IUnknown** object) {
  *object = static_cast<IMultiLanguage*>(new multi_language);
  return S_OK;
}

}  // namespace winapi::ole
