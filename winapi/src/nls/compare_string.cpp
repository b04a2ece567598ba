// CompareStringW/Ex/A over ICU collation. Case and diacritics map onto collation strength
// (ignoring both: primary; case only: secondary; diacritics only: primary with the case level),
// symbols onto shifted handling of punctuation and symbols, digits onto numeric collation.
// Width and kana type are folded before comparing, since collation weighs them with case.
#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/unorm2.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "base/last_error.h"
#include "base/text.h"
#include "nls/locales.h"
#include "winbase.h"
#include "winerror.h"
#include "winnls.h"

namespace {

constexpr DWORD ignore_case = NORM_IGNORECASE | LINGUISTIC_IGNORECASE;
constexpr DWORD ignore_diacritics = NORM_IGNORENONSPACE | LINGUISTIC_IGNOREDIACRITIC;
constexpr DWORD collation_flags = ignore_case | ignore_diacritics | NORM_IGNORESYMBOLS | SORT_DIGITSASNUMBERS;
constexpr DWORD known_flags = collation_flags | SORT_STRINGSORT | NORM_IGNOREKANATYPE | NORM_IGNOREWIDTH |
                              NORM_LINGUISTIC_CASING | LOCALE_USE_CP_ACP;

struct collator_closer {
  void operator()(UCollator* c) const { ucol_close(c); }
};

void configure(UCollator* collator, DWORD flags) {
  UErrorCode status = U_ZERO_ERROR;
  bool no_case = flags & ignore_case, no_diacritics = flags & ignore_diacritics;
  UColAttributeValue strength = no_diacritics ? UCOL_PRIMARY : no_case ? UCOL_SECONDARY : UCOL_TERTIARY;
  ucol_setStrength(collator, strength);
  if (no_diacritics && !no_case) ucol_setAttribute(collator, UCOL_CASE_LEVEL, UCOL_ON, &status);
  if (flags & NORM_IGNORESYMBOLS) {
    ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, &status);
    ucol_setMaxVariable(collator, UCOL_REORDER_CODE_SYMBOL, &status);
  }
  if (flags & SORT_DIGITSASNUMBERS) ucol_setAttribute(collator, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
}

// Collators are shared read-only between threads once configured, one per locale and flags.
const UCollator* collator_for(const std::string& locale, DWORD flags) {
  // The thread's latest, without the lock: a sort asks for one collator over and over.
  thread_local std::string latest_locale;
  thread_local DWORD latest_flags = 0;
  thread_local const UCollator* latest = nullptr;
  if (latest && latest_flags == (flags & collation_flags) && latest_locale == locale) return latest;
  static std::mutex lock;
  static std::map<std::pair<std::string, DWORD>, std::unique_ptr<UCollator, collator_closer>> collators;
  std::lock_guard<std::mutex> guard(lock);
  auto& slot = collators[{locale, flags & collation_flags}];
  if (!slot) {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open(locale.c_str(), &status);
    if (U_FAILURE(status)) return nullptr;
    configure(collator, flags);
    slot.reset(collator);
  }
  latest_locale = locale;
  latest_flags = flags & collation_flags;
  latest = slot.get();
  return latest;
}

std::u16string normalized(const UNormalizer2* form, std::u16string_view text) {
  std::u16string out(text.size() * 3 + 4, u'\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = unorm2_normalize(form, text.data(), int32_t(text.size()), out.data(), int32_t(out.size()), &status);
  if (U_FAILURE(status)) return std::u16string(text);
  out.resize(size_t(length));
  return out;
}

bool folds_width(char16_t c) {
  int width = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
  return width == U_EA_HALFWIDTH || width == U_EA_FULLWIDTH || c == 0x3000;
}

bool is_hiragana(char16_t c) { return (c >= 0x3041 && c <= 0x3096) || c == 0x309D || c == 0x309E; }

// True when folding would change the text: a character to fold, or one not in normal form.
// Texts below U+2000 have no half- or full-width forms, no kana and need no look-up.
bool needs_folding(std::u16string_view text, DWORD flags, const UNormalizer2* nfc) {
  bool plain = true;
  for (char16_t c : text)
    if (c >= 0x300) {  // below it, every character is composed and the text in normal form
      plain = false;
      if (c >= 0x2000 && (((flags & NORM_IGNOREWIDTH) && folds_width(c)) || ((flags & NORM_IGNOREKANATYPE) && is_hiragana(c))))
        return true;
    }
  if (plain) return false;
  UErrorCode status = U_ZERO_ERROR;
  return unorm2_quickCheck(nfc, text.data(), int32_t(text.size()), &status) != UNORM_YES || U_FAILURE(status);
}

// Half- and full-width forms become their ordinary forms; hiragana becomes katakana.
std::u16string folded(std::u16string_view text, DWORD flags) {
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfkc = unorm2_getNFKCInstance(&status);
  const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
  if (U_FAILURE(status)) return std::u16string(text);
  std::u16string out;
  for (char16_t c : text) {
    if ((flags & NORM_IGNOREWIDTH) && folds_width(c)) {
      out += normalized(nfkc, std::u16string_view(&c, 1));
    } else if ((flags & NORM_IGNOREKANATYPE) && is_hiragana(c)) {
      out += char16_t(c + 0x60);
    } else {
      out += c;
    }
  }
  return normalized(nfc, out);  // joins half-width voiced marks with their kana
}

int compare_texts(const winapi::locale_ref& locale, DWORD flags, std::u16string_view a, std::u16string_view b) {
  const UCollator* collator = collator_for(locale.icu, flags);
  if (!collator) return winapi::fail(ERROR_INVALID_PARAMETER, 0);
  std::u16string folded_a, folded_b;
  if (flags & (NORM_IGNOREWIDTH | NORM_IGNOREKANATYPE)) {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    if (U_FAILURE(status) || needs_folding(a, flags, nfc)) a = folded_a = folded(a, flags);
    if (U_FAILURE(status) || needs_folding(b, flags, nfc)) b = folded_b = folded(b, flags);
  }
  UCollationResult result = ucol_strcoll(collator, a.data(), int32_t(a.size()), b.data(), int32_t(b.size()));
  return result == UCOL_LESS ? CSTR_LESS_THAN : result == UCOL_EQUAL ? CSTR_EQUAL : CSTR_GREATER_THAN;
}

template <class C>
bool text_view_of(const C* text, int length, std::basic_string_view<C>& view) {
  if (!text || length < -1) return false;
  view = length == -1 ? std::basic_string_view<C>(text) : std::basic_string_view<C>(text, size_t(length));
  return true;
}

int compare_checked(const winapi::locale_ref& locale, DWORD flags, LPCWSTR s1, int n1, LPCWSTR s2, int n2) {
  std::u16string_view a, b;
  if (!text_view_of(s1, n1, a) || !text_view_of(s2, n2, b)) return winapi::fail(ERROR_INVALID_PARAMETER, 0);
  if (flags & ~known_flags) return winapi::fail(ERROR_INVALID_FLAGS, 0);
  return compare_texts(locale, flags, a, b);
}

}  // namespace

int CompareStringW(LCID lcid, DWORD flags, LPCWSTR string1, int length1, LPCWSTR string2, int length2) {
  winapi::locale_ref locale;
  if (!winapi::resolve_locale(lcid, locale)) return 0;
  return compare_checked(locale, flags, string1, length1, string2, length2);
}

int CompareStringEx(LPCWSTR locale_name, DWORD flags, LPCWSTR string1, int length1, LPCWSTR string2, int length2,
                    void* version, void* reserved, LPARAM sort_handle) {
  if (reserved || sort_handle) return winapi::fail(ERROR_INVALID_PARAMETER, 0);
  winapi::locale_ref locale;
  if (!winapi::resolve_locale_name(locale_name, locale)) return 0;
  return compare_checked(locale, flags, string1, length1, string2, length2);
}

// ANSI text is UTF-8 here.
int CompareStringA(LCID lcid, DWORD flags, LPCSTR string1, int length1, LPCSTR string2, int length2) {
  std::string_view a, b;
  if (!text_view_of(string1, length1, a) || !text_view_of(string2, length2, b)) return winapi::fail(ERROR_INVALID_PARAMETER, 0);
  std::u16string wide_a = winapi::to_utf16(a), wide_b = winapi::to_utf16(b);
  return CompareStringW(lcid, flags, wide_a.c_str(), int(wide_a.size()), wide_b.c_str(), int(wide_b.size()));
}

int lstrcmpiA(LPCSTR string1, LPCSTR string2) {
  if (!string1 || !string2) return string1 ? 1 : string2 ? -1 : 0;
  return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, string1, -1, string2, -1) - CSTR_EQUAL;
}
