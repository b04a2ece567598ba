// Locale identifiers, comparison and information through the national-language services, and
// the process's current language and country.
#include "tool/locale.h"

#include <winnls.h>

#include <climits>

#include "tool/string.h"

namespace tool {

namespace {

// Asks the system function when this system has it; false when it does not.
bool bound_locale_name_to_lcid(const ustring& name, LCID& lcid) {
  lcid = LocaleNameToLCID(name.c_str(), 0);
  return true;
}

DWORD sensitivity_flags(int sensitivity) {
  constexpr DWORD width_and_kana = NORM_IGNOREWIDTH | NORM_IGNOREKANATYPE;
  switch (sensitivity) {
    case 0: return width_and_kana | NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_LINGUISTIC_CASING;
    case 1: return width_and_kana | NORM_IGNORECASE | NORM_LINGUISTIC_CASING;
    case 2: return width_and_kana | NORM_IGNORENONSPACE;
    case 3: return width_and_kana;
    default: return 0;
  }
}

int compare(LCID lcid, DWORD flags, wchars a, wchars b) {
  if (a.length > INT_MAX || b.length > INT_MAX) return -2;
  int result = CompareStringW(lcid, flags, a.start, int(a.length), b.start, int(b.length));
  return result - 2;  // a failure (0) gives -2
}

}  // namespace

uint32_t locale_name_to_lcid(wchars name) {
  if (name.empty()) return LOCALE_USER_DEFAULT;
  ustring terminated(name);
  LCID lcid = 0;
  bound_locale_name_to_lcid(terminated, lcid);
  return lcid ? lcid : LOCALE_USER_DEFAULT;
}

int locale_compare(wchars locale, int sensitivity, wchars a, wchars b) {
  return compare(locale_name_to_lcid(locale), sensitivity_flags(sensitivity), a, b);
}

int locale_compare_flags(wchars a, wchars b, uint32_t flags, wchars locale) {
  return compare(locale_name_to_lcid(locale), flags & 0xFF, a, b);
}

ustring locale_info(uint32_t lcid, uint32_t type) {
  int length = GetLocaleInfoW(lcid, type, nullptr, 0);
  if (length <= 1) return ustring();
  ustring text;
  text.set_length(size_t(length - 1), false);
  // The buffer of a string has room for the terminating zero.
  int written = GetLocaleInfoW(lcid, type, text.head(), length);
  if (written <= 1) return ustring();
  text.set_length(size_t(written - 1));
  return text;
}

}  // namespace tool
