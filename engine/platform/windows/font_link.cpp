// Font linking: the faces the system links to the script of a character, found through the
// MultiLanguage object's code pages. Without that object the answer is false.
#include <ole.h>
#include <winnls.h>

#include "platform/windows/application.h"
#include "platform/windows/backend_choice.h"
#include "tool/os/locale.h"
#include "tool/unicode/utf16.h"

namespace mswin {

namespace {

constexpr UINT max_linked_fonts = 64;

UINT default_ansi_code_page(tool::wchars language) {
  DWORD code_page = 0;
  GetLocaleInfoW(tool::locale_name_to_lcid(language), LOCALE_RETURN_NUMBER | LOCALE_IDEFAULTANSICODEPAGE,
                 reinterpret_cast<LPWSTR>(&code_page), sizeof(code_page) / sizeof(WCHAR));
  return UINT(code_page);
}

}  // namespace

bool application::font_link_fallback(tool::wchars language, char32_t ch, tool::array<tool::ustring>& families) {
  IMLangFontLink2* link = nullptr;
  {
    tool::auto_lock guard(application_lock());
    if (!font_link_) {
      com::asset<IMultiLanguage> multi_language;
      if (FAILED(CoCreateInstance(CLSID_CMultiLanguage, nullptr, CLSCTX_ALL, IID_IMultiLanguage,
                                  multi_language.target_void())) ||
          FAILED(multi_language.query(IID_IMLangFontLink2, font_link_)))
        return false;
    }
    link = font_link_.ptr();
  }
  char16_t units[2];
  long length = tool::utf16_encode(ch, units);
  DWORD locale_pages = 0, text_pages = 0;
  long processed = 0;
  if (FAILED(link->CodePageToCodePages(default_ansi_code_page(language), &locale_pages)) ||
      FAILED(link->GetStrCodePages(units, length, locale_pages, &text_pages, &processed)))
    return false;
  // The set of code pages becomes one code page before it names a script; the default script
  // stays when that fails.
  SCRIPT_ID script = 0;
  UINT code_page = 0;
  if (SUCCEEDED(link->CodePagesToCodePage(text_pages, 0, &code_page)) &&
      FAILED(link->CodePageToScriptID(code_page, &script)))
    script = 0;
  SCRIPTFONTINFO fonts[max_linked_fonts];
  UINT count = max_linked_fonts;
  if (FAILED(link->GetScriptFontInfo(script, SCRIPTCONTF_PROPORTIONAL_FONT, &count, fonts))) return false;
  for (UINT i = 0; i < count && i < max_linked_fonts; ++i) {
    const WCHAR* face = fonts[i].wszFont;
    size_t n = 0;
    while (n < MAX_MIMEFACE_NAME && face[n]) ++n;
    families.push(tool::ustring(tool::wchars(face, n)));
  }
  return true;
}

}  // namespace mswin
