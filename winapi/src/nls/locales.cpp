// LCIDs and locale names over ICU's LCID mapping (uloc_getLCID / uloc_getLocaleForLCID).
// Windows names leave out the script when it is the usual one for the language and region
// ("zh-CN", but "sr-Latn-RS"). Every function of the facility resolves its locale on each call
// and ICU's answers never change, so what a name or an LCID resolved to is kept.
#include "nls/locales.h"

#include <unicode/uloc.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "base/last_error.h"
#include "base/text.h"
#include "base/wide_buffer.h"
#include "winerror.h"
#include "winnls.h"

namespace winapi {
namespace {

constexpr LCID english_us = 0x0409;
std::atomic<LCID> user_default_override{0};

std::string canonical(const char* id) {
  char buffer[ULOC_FULLNAME_CAPACITY];
  UErrorCode status = U_ZERO_ERROR;
  uloc_canonicalize(id, buffer, sizeof buffer, &status);
  return U_SUCCESS(status) ? buffer : "";
}

std::string likely_script(const std::string& language, const std::string& region) {
  char maximized[ULOC_FULLNAME_CAPACITY], script[ULOC_SCRIPT_CAPACITY];
  UErrorCode status = U_ZERO_ERROR;
  uloc_addLikelySubtags((language + "_" + region).c_str(), maximized, sizeof maximized, &status);
  uloc_getScript(maximized, script, sizeof script, &status);
  return U_SUCCESS(status) ? script : "";
}

std::u16string windows_name(const std::string& icu) {
  char language[ULOC_LANG_CAPACITY] = {}, script[ULOC_SCRIPT_CAPACITY] = {}, region[ULOC_COUNTRY_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  uloc_getLanguage(icu.c_str(), language, sizeof language, &status);
  uloc_getScript(icu.c_str(), script, sizeof script, &status);
  uloc_getCountry(icu.c_str(), region, sizeof region, &status);
  std::string name = language;
  if (*script && !(*region && likely_script(language, region) == script)) name += std::string("-") + script;
  if (*region) name += std::string("-") + region;
  return to_utf16(name);
}

LCID environment_default_lcid() {
  std::string id = canonical(uloc_getDefault());
  LCID lcid = id.empty() || id.rfind("en_US_POSIX", 0) == 0 ? 0 : uloc_getLCID(id.c_str());
  return lcid ? lcid : english_us;
}

// Successful resolutions, by key, up to a bound that no run naming real locales reaches (names
// from outside could be endless); failures are asked again, so that each sets the last error.
template <class Key, class Value>
class resolved_table {
public:
  bool find(const Key& key, Value& out) {
    // The thread's latest answer, without the lock: a formatting or sorting loop asks for one.
    thread_local std::optional<std::pair<Key, Value>> latest;
    if (latest && latest->first == key) {
      out = latest->second;
      return true;
    }
    std::lock_guard<std::mutex> guard(lock_);
    auto it = table_.find(key);
    if (it == table_.end()) return false;
    out = it->second;
    latest.emplace(key, out);
    return true;
  }
  void keep(const Key& key, const Value& value) {
    std::lock_guard<std::mutex> guard(lock_);
    if (table_.size() < 1024) table_.emplace(key, value);
  }

private:
  std::mutex lock_;
  std::map<Key, Value> table_;
};

bool resolve_known(LCID lcid, locale_ref& locale) {
  static resolved_table<LCID, locale_ref> known;
  if (known.find(lcid, locale)) return true;
  char id[ULOC_FULLNAME_CAPACITY];
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = uloc_getLocaleForLCID(lcid, id, sizeof id, &status);
  if (U_FAILURE(status) || length <= 0) return fail(ERROR_INVALID_PARAMETER, false);
  locale.lcid = lcid;
  locale.icu = id;
  locale.name = windows_name(locale.icu);
  known.keep(lcid, locale);
  return true;
}

// The LCID of a language tag; 0 when ICU has none.
LCID lcid_of_tag(std::u16string_view text) {
  static resolved_table<std::u16string, LCID> known;
  std::u16string key(text);
  LCID lcid = 0;
  if (known.find(key, lcid)) return lcid;
  char id[ULOC_FULLNAME_CAPACITY];
  UErrorCode status = U_ZERO_ERROR;
  uloc_forLanguageTag(to_utf8(text).c_str(), id, sizeof id, nullptr, &status);
  lcid = U_FAILURE(status) ? 0 : uloc_getLCID(id);
  if (lcid) known.keep(key, lcid);
  return lcid;
}

}  // namespace

LCID user_default_lcid() {
  LCID chosen = user_default_override.load();
  if (chosen) return chosen;
  static const LCID from_environment = environment_default_lcid();
  return from_environment;
}

void set_user_default_lcid(LCID lcid) { user_default_override.store(lcid); }

bool resolve_locale(LCID lcid, locale_ref& locale) {
  switch (lcid) {
    case LOCALE_NEUTRAL:
    case LOCALE_USER_DEFAULT:
    case LOCALE_SYSTEM_DEFAULT:
    case LOCALE_CUSTOM_DEFAULT:
    case LOCALE_CUSTOM_UI_DEFAULT: return resolve_known(user_default_lcid(), locale);
    case LOCALE_INVARIANT:
      // The invariant locale formats as US English does and has no name.
      locale.lcid = LOCALE_INVARIANT;
      locale.icu = "en_US";
      locale.name.clear();
      return true;
    default: return resolve_known(lcid, locale);
  }
}

bool resolve_locale_name(const char16_t* name, locale_ref& locale) {
  if (!name) return resolve_locale(LOCALE_USER_DEFAULT, locale);
  std::u16string_view text(name);
  if (text.empty()) return resolve_locale(LOCALE_INVARIANT, locale);
  if (text == LOCALE_NAME_SYSTEM_DEFAULT) return resolve_locale(LOCALE_SYSTEM_DEFAULT, locale);
  if (text.size() > LOCALE_NAME_MAX_LENGTH) return fail(ERROR_INVALID_PARAMETER, false);
  LCID lcid = lcid_of_tag(text);
  if (lcid == 0) return fail(ERROR_INVALID_PARAMETER, false);
  return resolve_known(lcid, locale);
}

}  // namespace winapi

LCID LocaleNameToLCID(LPCWSTR name, DWORD flags) {
  if (flags & ~LOCALE_ALLOW_NEUTRAL_NAMES) return winapi::fail(ERROR_INVALID_FLAGS, LCID(0));
  winapi::locale_ref locale;
  if (!winapi::resolve_locale_name(name, locale)) return 0;
  bool neutral = locale.name.find(u'-') == std::u16string::npos && !locale.name.empty();
  if (neutral && !(flags & LOCALE_ALLOW_NEUTRAL_NAMES)) {
    // Without the flag a neutral name gives the locale of its most usual region.
    char maximized[ULOC_FULLNAME_CAPACITY], region[ULOC_COUNTRY_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_addLikelySubtags(locale.icu.c_str(), maximized, sizeof maximized, &status);
    uloc_getCountry(maximized, region, sizeof region, &status);
    std::string specific_id = locale.icu + "_" + region;
    LCID specific = U_SUCCESS(status) && *region ? uloc_getLCID(specific_id.c_str()) : 0;
    if (specific) return specific;
  }
  return locale.lcid;
}

int LCIDToLocaleName(LCID lcid, LPWSTR name, int name_length, DWORD flags) {
  if (flags & ~LOCALE_ALLOW_NEUTRAL_NAMES) return winapi::fail(ERROR_INVALID_FLAGS, 0);
  winapi::locale_ref locale;
  if (!winapi::resolve_locale(lcid, locale)) return 0;
  return winapi::copy_counted(locale.name, name, name_length);
}

LCID GetUserDefaultLCID() { return winapi::user_default_lcid(); }
LCID GetSystemDefaultLCID() { return winapi::user_default_lcid(); }
