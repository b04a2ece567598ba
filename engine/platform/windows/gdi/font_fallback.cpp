// The fallback search's steps over family lists, the script lists of the GDI back end and the
// font-link font.
#include "platform/windows/gdi/font_fallback.h"

#include <mlang.h>
#include <ole.h>

#include "platform/windows/d2d/fallback_lists.h"
#include "platform/windows/d2d/family_lists.h"
#include "platform/windows/gdi/font_families.h"
#include "platform/windows/gdi/font_pool.h"
#include "tool/os/com_asset.h"
#include "tool/unicode/script_class.h"
#include "tool/unicode/utf16.h"

namespace gdi {

namespace {

const d2d::fallback_table gdi_fallback_lists{
    {u"Meiryo UI,\u30E1\u30A4\u30EA\u30AA UI,!", u"MS Mincho,MS\u660E\u671D,!"},
    {u"MingLiU-ExtB,Microsoft JhengHei,\u5FAE\u8EDF\u6B63\u9ED1\u9AD4,\u540D\u6D41-ExtB,!",
     u"MingLiU-ExtB,MingLiU,\u540D\u6D41,\u540D\u6D41-ExtB,!"},
    {u"SimSun-ExtB,SimSun,Microsoft YaHei,\u5FAE\u8F6F\u96C5\u9ED1,!", u"NSimSun,SimSun-ExtB,SimSun,!"},
    {u"Arabic Simplified,!", u"Arabic Typesetting,!"},
    {u"Miriam,!", u"Narkisim,!"},
    {u"Malgun Gothic,!", u"Batang,!"},
    {u"Segoe UI,Arial,!", u"Times New Roman,!"},
};

constexpr d2d::generic_expansion gdi_generic_expansions[] = {
    {u"monospace", u"consolas,courier new,sans-serif", false},
    {u"sans-serif", nullptr, false},
    {u"serif", nullptr, true},
    {u"cursive", u"vladimir script,freestyle script,sans-serif", false},
    {u"fantasy", u"jokeman,comic sans ms,sans-serif", false},
};

// The MultiLanguage object's font linking, made on first use and kept for the process; null
// when the system has none.
IMLangFontLink* font_link() {
  // The initializer runs once, on the first search that gets this far, and its result stays either
  // way. A failed CoCreateInstance is kept as null, so linking then stays off until the process
  // ends.
  static IMLangFontLink* link = [] {
    com::asset<IMultiLanguage> languages;
    com::asset<IMLangFontLink> made;
    if (FAILED(CoCreateInstance(CLSID_CMultiLanguage, nullptr, CLSCTX_ALL, IID_IMultiLanguage,
                                languages.target_void())) ||
        FAILED(languages.query(IID_IMLangFontLink, made)))
      return static_cast<IMLangFontLink*>(nullptr);
    IMLangFontLink* kept = made.ptr();
    // The extra reference keeps the interface alive after `made` lets go of its own at the end of
    // the lambda; nothing releases it later.
    kept->AddRef();
    return kept;
  }();
  return link;
}

class gdi_fallback_search final : public d2d::fallback_search_steps {
public:
  gdi_fallback_search(tool::handle<gool::font>& out, gool::font* current, tool::wchars language, int script_class,
                      char32_t ch)
      : fallback_search_steps({gdi_generic_expansions, std::size(gdi_generic_expansions)}, gdi_fallback_lists,
                              script_class, language),
        out_(out), current_(current), ch_(ch) {}

private:
  tool::ustring system_family() override { return system_font_name(); }

  // An installed family, taken when its face has the character.
  bool try_family(tool::wchars token, bool& result) override {
    // Asked before make, because create_font resolves a name that is not installed to the system
    // font, which would then pass for the listed family.
    if (!is_installed_family(token)) return false;
    tool::handle<gool::font> candidate = make(token);
    // has_glyph refuses everything above U+FFFF, so U+1F600 fails here for each family and its
    // search ends in take_system_font.
    if (!candidate || !candidate->has_glyph(ch_)) return false;
    out_ = candidate;
    return result = true;
  }

  // The last resort, which accepts a font even when the character is missing from it. The linked
  // font replaces the system font without a has_glyph check of its own, and the current font
  // stands in only when the pool gave none.
  bool take_system_font() override {
    tool::ustring name = system_font_name();
    out_ = make(name.to_slice());
    if (out_ && !out_->has_glyph(ch_))
      if (tool::handle<gool::font> linked = linked_font()) out_ = linked;
    if (!out_) out_ = current_;
    return true;
  }

  // The font the system font links to for the character, through the pool.
  tool::handle<gool::font> linked_font() {
    IMLangFontLink* link = font_link();
    // The cast holds because out_ was just filled by create_font, whose pool contains only this
    // back end's fonts. Call this only after out_ is set to the system font.
    auto* system = static_cast<font*>(out_.ptr());
    if (!link || !system->hfont()) return nullptr;
    char16_t units[2];
    long length = tool::utf16_encode(ch_, units);
    DWORD pages = 0;
    long processed = 0;
    if (FAILED(link->GetStrCodePages(units, length, 0, &pages, &processed))) return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, system->hfont());
    HFONT mapped = nullptr;
    LOGFONTW lf{};
    bool found = SUCCEEDED(link->MapFont(dc, pages, system->hfont(), &mapped)) && mapped &&
                 GetObjectW(mapped, sizeof lf, &lf) == int(sizeof lf);
    // The mapped font belongs to the MultiLanguage object and goes back through ReleaseFont, not
    // DeleteObject. Its LOGFONT is read before that, as only the face name is carried on.
    if (mapped) link->ReleaseFont(mapped);
    SelectObject(dc, previous);
    DeleteDC(dc);
    if (!found) return nullptr;
    // The scan is bounded by the array, so a name without a terminator ends at LF_FACESIZE.
    size_t n = 0;
    while (n < LF_FACESIZE && lf.lfFaceName[n]) ++n;
    return make(tool::wchars(lf.lfFaceName, n));
  }

  // Keeps the current font's size, weight and slant, changing only the family. create_font takes
  // font_lock() again on the thread where for_each_font already holds it, so that lock must be
  // re-entrant.
  tool::handle<gool::font> make(tool::wchars family) {
    return create_font(family, current_->size, current_->weight, current_->italic != 0, current_->design_metrics);
  }

  tool::handle<gool::font>& out_;
  // Borrowed: the caller keeps it alive by a reference other than `out`, since out_ is overwritten
  // before the last read of this pointer.
  gool::font* current_;
  char32_t ch_;
};

}  // namespace

bool for_each_font(tool::handle<gool::font>& out, tool::wchars list, gool::font* current, tool::wchars language,
                   int script_class, char32_t ch) {
  if (!current) return false;
  tool::auto_lock guard(font_lock());
  if (script_class == 0 && ch != 0) script_class = tool::script_class_of(ch);
  gdi_fallback_search search(out, current, language, script_class, ch);
  return search.step(list);
}

}  // namespace gdi
