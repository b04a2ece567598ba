// Resolving logical fonts to DirectWrite fonts, the stock font, the fonts of device contexts
// and the process's memory fonts.
#include "gdi/font_objects.h"

#include <mutex>
#include <vector>

#include "dwrite/custom_fonts.h"
#include "dwrite/font_face.h"
#include "dwrite/system_fonts.h"
#include "gdi/screen.h"

namespace winapi::gdi {
namespace {

// The process's memory fonts, shared by add_memory_fonts, which appends, and find_family, which
// searches; both hold `lock`. Nothing takes a collection out, so the order is that of installation
// and the newest is last.
struct memory_font_list {
  std::mutex lock;
  std::vector<com::ref<IDWriteFontCollection>> collections;
};

memory_font_list& memory_fonts() {
  static memory_font_list* list = new memory_font_list;  // fonts stay installed until the process ends
  return *list;
}

// Gives a null reference for a null collection or a name it lacks, so find_family can try one
// source after another. FindFamilyName succeeds even for an unknown name, hence the separate test
// of `exists`.
com::ref<IDWriteFontFamily> family_in(IDWriteFontCollection* collection, const char16_t* name) {
  com::ref<IDWriteFontFamily> family;
  UINT32 index = 0;
  BOOL exists = FALSE;
  if (collection && SUCCEEDED(collection->FindFamilyName(name, &index, &exists)) && exists)
    collection->GetFontFamily(index, family.out());
  return family;
}

// Memory fonts first, the newest first; then the system's; then the interface family.
com::ref<IDWriteFontFamily> find_family(const std::u16string& name) {
  {
    memory_font_list& list = memory_fonts();
    std::lock_guard<std::mutex> guard(list.lock);
    for (auto it = list.collections.rbegin(); it != list.collections.rend(); ++it)
      if (auto family = family_in(it->get(), name.c_str())) return family;
  }
  auto system = com::ref<IDWriteFontCollection>::adopt(dwrite::system_collection());
  // An empty name skips this lookup and takes the interface family.
  if (!name.empty())
    if (auto family = family_in(system.get(), name.c_str())) return family;
  return family_in(system.get(), dwrite::sans_family().c_str());
}

std::u16string face_name_of(const LOGFONTW& logfont) {
  // A face name may fill all LF_FACESIZE units with no terminator, and resolve_font passes the
  // caller's structure rather than its own terminated copy, so the scan needs the bound.
  size_t length = 0;
  while (length < LF_FACESIZE && logfont.lfFaceName[length]) ++length;
  return std::u16string(logfont.lfFaceName, length);
}

}  // namespace

dwrite::font_face* gdi_font::layer_face() const { return dwrite::face_of(face.get()); }

std::shared_ptr<gdi_font> resolve_font(const LOGFONTW& logfont) {
  auto made = std::make_shared<gdi_font>();
  made->logfont = logfont;
  made->logfont.lfFaceName[LF_FACESIZE - 1] = 0;
  made->family = find_family(face_name_of(logfont));
  // Zero and negative weights become FW_NORMAL and large ones are capped: 1200 asks for 1000.
  LONG weight = logfont.lfWeight > 0 ? std::min<LONG>(logfont.lfWeight, 1000) : FW_NORMAL;
  // When nothing matches, `font` and `face` stay null and the object is still returned; em_pixels
  // tests `font` for this reason.
  if (made->family &&
      SUCCEEDED(made->family->GetFirstMatchingFont(DWRITE_FONT_WEIGHT(weight), DWRITE_FONT_STRETCH_NORMAL,
                                                   logfont.lfItalic ? DWRITE_FONT_STYLE_ITALIC : DWRITE_FONT_STYLE_NORMAL,
                                                   made->font.out())) &&
      made->font)
    made->font->CreateFontFace(made->face.out());
  return made;
}

float em_pixels(const gdi_font& font) {
  constexpr float unset_em_pixels = 16;
  LONG height = font.logfont.lfHeight;
  // Negated as a double because the lowest LONG has no positive counterpart.
  if (height < 0) return float(-double(height));
  if (height == 0) return unset_em_pixels;
  if (!font.font) return float(height);
  DWRITE_FONT_METRICS m{};
  font.font->GetMetrics(&m);
  // A positive height covers ascent plus descent, so it is scaled by em over cell: height 24 with
  // ascent 1900, descent 500 and 2048 units per em gives 24 * 2048 / 2400 = 20.48. A zero cell
  // would divide by zero, so the height is then used as it is.
  unsigned cell = unsigned(m.ascent) + m.descent;
  return cell ? float(double(height) * m.designUnitsPerEm / cell) : float(height);
}

HFONT stock_font() {
  // Resolved once, on the first call; memory fonts added later do not change it.
  static HFONT stock = [] {
    LOGFONTW logfont{};
    logfont.lfHeight = -16;
    logfont.lfWeight = FW_NORMAL;
    logfont.lfCharSet = DEFAULT_CHARSET;
    return add_font(resolve_font(logfont));
  }();
  return stock;
}

std::shared_ptr<gdi_font> selected_font(HDC hdc) {
  // The screen's context is answered before the table is asked. A context in the table with no
  // font of its own also gets the stock font.
  if (hdc == screen_dc()) return find_font(stock_font());
  auto dc = find_dc(hdc);
  if (!dc) return nullptr;
  return dc->font ? dc->font : find_font(stock_font());
}

unsigned add_memory_fonts(const void* data, size_t size) {
  auto collection = com::ref<IDWriteFontCollection>::adopt(dwrite::create_bytes_collection(data, size));
  if (!collection) return 0;
  unsigned faces = 0;
  for (UINT32 i = 0; i < collection->GetFontFamilyCount(); ++i) {
    com::ref<IDWriteFontFamily> family;
    if (SUCCEEDED(collection->GetFontFamily(i, family.out()))) faces += family->GetFontCount();
  }
  // The faces are counted before this point because the move below empties `collection`, and so
  // that the lock is held only for the append.
  memory_font_list& list = memory_fonts();
  std::lock_guard<std::mutex> guard(list.lock);
  list.collections.push_back(std::move(collection));
  return faces;
}

std::u16string family_name(IDWriteFontFamily* family) {
  com::ref<IDWriteLocalizedStrings> names;
  if (!family || FAILED(family->GetFamilyNames(names.out())) || !names || names->GetCount() == 0) return {};
  UINT32 index = 0, length = 0;
  BOOL exists = FALSE;
  names->FindLocaleName(u"en-us", &index, &exists);
  // DirectWrite sets the index to an out-of-range value when the locale is absent, so the first
  // name is taken instead.
  if (!exists) index = 0;
  if (FAILED(names->GetStringLength(index, &length))) return {};
  // GetString also writes a terminator, which the reported length leaves out; the extra unit holds
  // it until the resize drops it.
  std::u16string text(length + 1, u'\0');
  if (FAILED(names->GetString(index, text.data(), length + 1))) return {};
  text.resize(length);
  return text;
}

}  // namespace winapi::gdi
