// Locale identifiers, comparison and information through the national-language services, and
// the process's current language and country.
#include "tool/os/locale.h"

#include <mlang.h>
#include <ole.h>
#include <winnls.h>

#include <climits>

#include "tool/os/current_language.h"
#include "tool/global_lock.h"
#include "tool/lock.h"
#include "tool/text/string.h"
#include "tool/os/system_functions.h"

namespace tool {

namespace {

// Systems without LocaleNameToLCID ask the MultiLanguage object; 0 when that fails too.
LCID lcid_from_multilanguage(const ustring& name) {
  IMultiLanguage* languages = nullptr;
  // Creating the object needs COM initialised on the calling thread. When it can't be created the
  // answer is 0, which locale_name_to_lcid turns into the user's default.
  if (CoCreateInstance(CLSID_CMultiLanguage, nullptr, CLSCTX_INPROC_SERVER, IID_IMultiLanguage,
                       reinterpret_cast<void**>(&languages)) < 0 ||
      !languages)
    return 0;
  LCID lcid = 0;
  BSTR rfc1766 = SysAllocString(name.c_str());
  // SysAllocString gives null when memory runs out; the lookup is then skipped and SysFreeString
  // accepts the null.
  if (rfc1766 && languages->GetLcidFromRfc1766(&lcid, rfc1766) < 0) lcid = 0;
  SysFreeString(rfc1766);
  languages->Release();
  return lcid;
}

// Linguistic casing goes only with the two levels that ignore case, so that letters are folded by
// the locale's rules rather than the file system's.
DWORD sensitivity_flags(int sensitivity) {
  constexpr DWORD width_and_kana = NORM_IGNOREWIDTH | NORM_IGNOREKANATYPE;
  switch (sensitivity) {
    case 0: return width_and_kana | NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_LINGUISTIC_CASING;
    case 1: return width_and_kana | NORM_IGNORECASE | NORM_LINGUISTIC_CASING;
    case 2: return width_and_kana | NORM_IGNORENONSPACE;
    case 3: return width_and_kana;
    // Zero flags still sort by the locale's rules, not by code units.
    default: return 0;
  }
}

int compare_in(LCID lcid, DWORD flags, wchars a, wchars b) {
  // CompareStringW takes int lengths and reads a negative one as "up to the terminating zero",
  // which a slice need not have.
  if (a.length > INT_MAX || b.length > INT_MAX) return -2;
  int result = CompareStringW(lcid, flags, a.start, int(a.length), b.start, int(b.length));
  // CompareStringW answers 1, 2 or 3 for less, equal and greater, so equal strings give 2 - 2 = 0.
  return result - 2;  // a failure (0) gives -2
}

}  // namespace

uint32_t locale_name_to_lcid(wchars name) {
  if (name.empty()) return LOCALE_USER_DEFAULT;
  // Formatting or sorting many values asks for one name over and over.
  thread_local ustring last_name;
  thread_local LCID last_lcid = 0;
  // Zero means that nothing is remembered yet, since the value stored below is never 0. An unknown
  // name is remembered as the user's default too and isn't looked up again until another name
  // replaces it. Being per thread, the pair needs no lock.
  if (last_lcid && last_name == name) return last_lcid;
  ustring terminated(name);
  auto& by_name = system_functions::locale_name_to_lcid();
  LCID lcid = by_name.bind() ? by_name(terminated.c_str(), 0) : lcid_from_multilanguage(terminated);
  last_name = terminated;
  last_lcid = lcid ? lcid : LOCALE_USER_DEFAULT;
  return last_lcid;
}

int locale_compare(wchars locale, int sensitivity, wchars a, wchars b) {
  return compare_in(locale_name_to_lcid(locale), sensitivity_flags(sensitivity), a, b);
}

int locale_compare_flags(wchars a, wchars b, uint32_t flags, wchars locale) {
  // Flags above the low byte are dropped: NORM_IGNORECASE | NORM_IGNOREWIDTH (0x20001) compares as
  // 0x1, ignoring case alone.
  return compare_in(locale_name_to_lcid(locale), flags & 0xFF, a, b);
}

ustring locale_info(uint32_t lcid, uint32_t type) {
  // With no buffer the call answers the size needed, terminating zero included: 3 for "en". A size
  // of 1 is an empty item.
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

bool get_current_language(ustring& language, ustring& country, bool user_default) {
  auto_lock guard(global_lock());
  language_and_country& current = current_language_storage();
  // An empty language marks the record as unfilled, so user_default matters only until a language
  // is stored.
  if (current.language.is_empty()) {
    LCID lcid = user_default ? LOCALE_USER_DEFAULT : LOCALE_SYSTEM_DEFAULT;
    current.language = locale_info(lcid, LOCALE_SISO639LANGNAME);
    current.country = locale_info(lcid, LOCALE_SISO3166CTRYNAME);
  }
  language = current.language;
  country = current.country;
  return !language.is_empty();
}

// Storing an empty language makes the next get_current_language refill both fields, replacing the
// country given here.
void set_current_language(wchars language, wchars country) {
  auto_lock guard(global_lock());
  language_and_country& current = current_language_storage();
  current.language = language;
  current.country = country;
}

}  // namespace tool
