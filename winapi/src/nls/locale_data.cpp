// Building a locale's data from ICU: number and currency symbols and layouts from its number
// formats, pictures from its date formats, names from its display names and calendar symbols.
// Windows keeps two fraction digits for plain numbers in every locale, and so do we.
#include "nls/locale_data.h"

#include <unicode/ucal.h>
#include <unicode/udat.h>
#include <unicode/udatpg.h>
#include <unicode/uloc.h>
#include <unicode/unum.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include "nls/icu_pictures.h"

namespace winapi {
namespace {

// Closes an ICU handle on every way out of a scope, early returns included. A failed open leaves a
// null handle, which the destructor skips. One handle belongs to one instance: a copy would close
// it a second time.
template <class Closer, class Handle>
struct closing {
  Handle handle;
  ~closing() {
    if (handle) Closer{}(handle);
  }
};
struct number_closer {
  void operator()(UNumberFormat* f) const { unum_close(f); }
};
struct date_closer {
  void operator()(UDateFormat* f) const { udat_close(f); }
};

// Reads an ICU string through a (buffer, capacity, status) -> length call.
template <class Read>
std::u16string read_text(Read read) {
  // Text beyond 256 units comes back empty, not cut short, because ICU reports the overflow as a
  // failure. Text of exactly 256 units gets only a warning for its missing terminator, so the
  // string is built from the length and does not look for a zero.
  UChar buffer[256];
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = read(buffer, int32_t(std::size(buffer)), &status);
  if (U_FAILURE(status) || length <= 0) return u"";
  return std::u16string(buffer, size_t(std::min<int32_t>(length, int32_t(std::size(buffer)))));
}

// A symbol that can't be read gives an empty string, and that replaces the default held in
// locale_data.
std::u16string number_symbol(UNumberFormat* format, UNumberFormatSymbol symbol) {
  return read_text([&](UChar* b, int32_t n, UErrorCode* s) { return unum_getSymbol(format, symbol, b, n, s); });
}

// The positive and negative parts of a number pattern; the negative part of a pattern
// without one is the positive part with a minus sign in front.
void split_pattern(UNumberFormat* format, std::u16string& positive, std::u16string& negative) {
  // The false asks for the unlocalized pattern, where ';' is the fixed separator whatever symbols
  // the locale uses. "#,##0.###" has none, so it gives itself as the positive part and
  // "-#,##0.###" as the negative.
  std::u16string pattern =
      read_text([&](UChar* b, int32_t n, UErrorCode* s) { return unum_toPattern(format, false, b, n, s); });
  size_t split = pattern.find(u';');
  positive = pattern.substr(0, split);
  negative = split == std::u16string::npos ? u"-" + positive : pattern.substr(split + 1);
}

// Opens the locale's number format of a style and hands it, with its grouping text and the
// positive and negative parts of its pattern, to `fill`.
template <class Fill>
void with_number_format(const char* locale, UNumberFormatStyle style, Fill fill) {
  UErrorCode status = U_ZERO_ERROR;
  closing<number_closer, UNumberFormat*> format{unum_open(style, nullptr, 0, locale, nullptr, &status)};
  // When the format can't be opened `fill` is not called, so the fields it would set keep the
  // defaults from locale_data. The handle passed to `fill` is closed on return and must not be
  // kept.
  if (U_FAILURE(status)) return;
  // The secondary size matters where later groups differ from the first: "#,##,##0.###" has
  // primary 3 and secondary 2.
  std::u16string grouping = grouping_text(unum_getAttribute(format.handle, UNUM_GROUPING_SIZE),
                                          unum_getAttribute(format.handle, UNUM_SECONDARY_GROUPING_SIZE));
  std::u16string positive, negative;
  split_pattern(format.handle, positive, negative);
  fill(format.handle, grouping, positive, negative);
}

// The positive sign is not read here and stays empty.
void fill_numbers(const char* locale, locale_data& data) {
  with_number_format(locale, UNUM_DECIMAL, [&](UNumberFormat* format, std::u16string& grouping, std::u16string&,
                                               std::u16string& negative) {
    data.decimal = number_symbol(format, UNUM_DECIMAL_SEPARATOR_SYMBOL);
    data.thousand = number_symbol(format, UNUM_GROUPING_SEPARATOR_SYMBOL);
    data.negative_sign = number_symbol(format, UNUM_MINUS_SIGN_SYMBOL);
    data.grouping = grouping;
    // "#,##0.###" demands one integer digit, so the value is 1 and a half reads "0.5"; a pattern
    // demanding none gives 0, for ".5".
    data.leading_zero = unum_getAttribute(format, UNUM_MIN_INTEGER_DIGITS) > 0 ? 1 : 0;
    // The fallback 1 is the layout "-1.1", the same as the field's default.
    data.negative_number = negative_number_code(negative, 1);
  });
}

// The monetary separators are read apart from the plain ones because a locale may write amounts
// with different characters.
void fill_currency(const char* locale, locale_data& data) {
  with_number_format(locale, UNUM_CURRENCY, [&](UNumberFormat* format, std::u16string& grouping,
                                                std::u16string& positive, std::u16string& negative) {
    data.currency_symbol = number_symbol(format, UNUM_CURRENCY_SYMBOL);
    data.international_symbol = number_symbol(format, UNUM_INTL_CURRENCY_SYMBOL);
    data.money_decimal = number_symbol(format, UNUM_MONETARY_SEPARATOR_SYMBOL);
    data.money_thousand = number_symbol(format, UNUM_MONETARY_GROUPING_SEPARATOR_SYMBOL);
    data.money_grouping = grouping;
    // The clamp comes before the cast: -1 as a UINT would be 4294967295 digits.
    data.currency_digits = UINT(std::max(0, unum_getAttribute(format, UNUM_MAX_FRACTION_DIGITS)));
    // The fallbacks are the layouts "$1.1" for positive (0) and "-$1.1" for negative (1) amounts.
    data.positive_currency = positive_currency_code(positive, 0);
    data.negative_currency = negative_currency_code(negative, 1);
  });
}

// The time style comes before the date style, as in udat_open; UDAT_NONE for one of them leaves
// that half out of the pattern. A failure gives an empty picture.
std::u16string date_pattern(const char* locale, UDateFormatStyle time, UDateFormatStyle date) {
  UErrorCode status = U_ZERO_ERROR;
  closing<date_closer, UDateFormat*> format{udat_open(time, date, locale, nullptr, 0, nullptr, 0, &status)};
  if (U_FAILURE(status)) return u"";
  return windows_picture(
      read_text([&](UChar* b, int32_t n, UErrorCode* s) { return udat_toPattern(format.handle, false, b, n, s); }));
}

// The skeleton only says which fields are wanted; the locale decides their order and the text
// between them. "yMMMM" gives "MMMM y" in English, which becomes the picture "MMMM yyyy".
std::u16string best_pattern(const char* locale, const char16_t* skeleton) {
  UErrorCode status = U_ZERO_ERROR;
  UDateTimePatternGenerator* generator = udatpg_open(locale, &status);
  if (U_FAILURE(status)) return u"";
  std::u16string pattern = read_text([&](UChar* b, int32_t n, UErrorCode* s) {
    return udatpg_getBestPattern(generator, skeleton, -1, b, n, s);
  });
  // The pattern is already copied into its own string, so the generator can go before the
  // conversion.
  udatpg_close(generator);
  return windows_picture(pattern);
}

// ICU counts weekdays from Sunday (1); Windows names start with Monday.
template <size_t n>
void read_symbols(UDateFormat* format, UDateFormatSymbolType type, std::array<std::u16string, n>& names,
                  int first_icu_index, bool weekdays) {
  for (size_t i = 0; i < n; ++i) {
    // For weekdays i = 0 gives 2 (Monday), i = 5 gives 7 (Saturday) and i = 6 wraps to 1 (Sunday);
    // first_icu_index plays no part. Other symbols are read in sequence from first_icu_index.
    int index = weekdays ? int((i + 1) % 7) + 1 : first_icu_index + int(i);
    names[i] = read_text([&](UChar* b, int32_t c, UErrorCode* s) { return udat_getSymbols(format, type, index, b, c, s); });
  }
}

// Dates are formatted in the Gregorian calendar whatever the locale's own calendar is.
void fill_dates(const char* locale_id, locale_data& data) {
  char gregorian[ULOC_FULLNAME_CAPACITY];
  UErrorCode keyword_status = U_ZERO_ERROR;
  // ICU edits the id in place, so it works on a copy with room for the keyword: "de_DE" becomes
  // "de_DE@calendar=gregorian". strncpy adds no terminator when it fills the space, hence the
  // explicit zero after it.
  std::strncpy(gregorian, locale_id, sizeof gregorian - 1);
  gregorian[sizeof gregorian - 1] = 0;
  uloc_setKeywordValue("calendar", "gregorian", gregorian, sizeof gregorian, &keyword_status);
  // If the keyword can't be added, the plain id is used and the locale's own calendar applies.
  const char* locale = U_SUCCESS(keyword_status) ? gregorian : locale_id;
  data.short_date = date_pattern(locale, UDAT_NONE, UDAT_SHORT);
  data.long_date = date_pattern(locale, UDAT_NONE, UDAT_FULL);
  data.time_format = date_pattern(locale, UDAT_MEDIUM, UDAT_NONE);
  data.short_time = date_pattern(locale, UDAT_SHORT, UDAT_NONE);
  data.year_month = best_pattern(locale, u"yMMMM");
  // The orders, separators and time flags are parsed out of the pictures, so these lines must stay
  // below the ones that fill them.
  data.date_order = date_order_of(data.short_date);
  data.long_date_order = date_order_of(data.long_date);
  data.date_separator = date_separator_of(data.short_date);
  data.time_separator = time_separator_of(data.time_format);
  data.time_24_hour = data.time_format.find(u'H') != std::u16string::npos ? 1 : 0;
  size_t marker = data.time_format.find(u't');
  // In "tt h:mm:ss" the marker is at 0 and the hour at 3, giving 1; in "h:mm:ss tt" they are at 8
  // and 0, giving 0. A picture without a marker gives 0.
  data.time_marker_first = marker != std::u16string::npos && marker < data.time_format.find_first_of(u"hH") ? 1 : 0;

  UErrorCode status = U_ZERO_ERROR;
  // Only the symbols of this format are read, so its styles don't matter. If it fails to open, the
  // names stay empty, and the day markers, era and first weekday keep their defaults.
  closing<date_closer, UDateFormat*> format{udat_open(UDAT_DEFAULT, UDAT_DEFAULT, locale, nullptr, 0, nullptr, 0, &status)};
  if (U_FAILURE(status)) return;
  read_symbols(format.handle, UDAT_STANDALONE_WEEKDAYS, data.day_names, 0, true);
  read_symbols(format.handle, UDAT_STANDALONE_SHORT_WEEKDAYS, data.abbreviated_day_names, 0, true);
  read_symbols(format.handle, UDAT_STANDALONE_SHORTER_WEEKDAYS, data.shortest_day_names, 0, true);
  // The standalone set holds the form of a month named by itself, the plain set below the form
  // used inside a date: Czech has "leden" and "ledna".
  read_symbols(format.handle, UDAT_STANDALONE_MONTHS, data.month_names, 0, false);
  read_symbols(format.handle, UDAT_STANDALONE_SHORT_MONTHS, data.abbreviated_month_names, 0, false);
  read_symbols(format.handle, UDAT_MONTHS, data.genitive_month_names, 0, false);
  read_symbols(format.handle, UDAT_SHORT_MONTHS, data.abbreviated_genitive_month_names, 0, false);
  std::array<std::u16string, 2> markers;
  read_symbols(format.handle, UDAT_AM_PMS, markers, 0, false);
  data.am = markers[0];
  data.pm = markers[1];
  std::array<std::u16string, 1> era;
  // Starting at index 1 skips the era before Christ and reads the current one.
  read_symbols(format.handle, UDAT_ERAS, era, 1, false);
  data.era = era[0];

  UCalendar* calendar = ucal_open(nullptr, 0, locale, UCAL_GREGORIAN, &status);
  // Turns ICU's 1 Sunday ... 7 Saturday into 0 Monday ... 6 Sunday: Sunday is (1 + 5) % 7 = 6,
  // Monday (2 + 5) % 7 = 0.
  if (U_SUCCESS(status)) data.first_day_of_week = UINT((ucal_getAttribute(calendar, UCAL_FIRST_DAY_OF_WEEK) + 5) % 7);
  ucal_close(calendar);
}

// Language, country and full names of the locale as written in the locale `in`.
void read_names(const char* locale, const char* in, std::u16string& language, std::u16string& country,
                std::u16string& full) {
  language = read_text([&](UChar* b, int32_t n, UErrorCode* s) { return uloc_getDisplayLanguage(locale, in, b, n, s); });
  country = read_text([&](UChar* b, int32_t n, UErrorCode* s) { return uloc_getDisplayCountry(locale, in, b, n, s); });
  full = read_text([&](UChar* b, int32_t n, UErrorCode* s) { return uloc_getDisplayName(locale, in, b, n, s); });
}

void fill_names(const char* locale, locale_data& data) {
  // The zeroed buffers keep strlen valid if ICU writes nothing. The codes are ASCII, so widening
  // each char gives correct UTF-16.
  char language[ULOC_LANG_CAPACITY] = {}, country[ULOC_COUNTRY_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  uloc_getLanguage(locale, language, sizeof language, &status);
  uloc_getCountry(locale, country, sizeof country, &status);
  data.language.assign(language, language + std::strlen(language));
  data.country.assign(country, country + std::strlen(country));
  read_names(locale, "en", data.english_language, data.english_country, data.english_display);
  read_names(locale, locale, data.native_language, data.native_country, data.native_display);
}

// Windows' legacy code pages follow the script: Latin languages of central Europe use 1250,
// the Baltic ones 1257, Turkic ones 1254, Vietnamese 1258, other Latin ones 1252; languages in
// scripts without a legacy code page have none (0, the OEM value 1).
void fill_code_pages(const char* locale, locale_data& data) {
  char maximized[ULOC_FULLNAME_CAPACITY], script[ULOC_SCRIPT_CAPACITY] = {}, language[ULOC_LANG_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  // Likely subtags supply the script an id leaves out: "sr" becomes "sr_Cyrl_RS" and takes the
  // Cyrillic pages, while "sr_Latn_RS" reaches the central European set. If this call fails, the
  // next two return at once on the failed status, leaving script and language empty.
  uloc_addLikelySubtags(locale, maximized, sizeof maximized, &status);
  uloc_getScript(maximized, script, sizeof script, &status);
  uloc_getLanguage(maximized, language, sizeof language, &status);
  std::string s = script, l = language;
  static const std::set<std::string> central{"cs", "pl", "hu", "sk", "sl", "hr", "ro", "sq", "bs", "sr", "tk"};
  static const std::set<std::string> baltic{"et", "lv", "lt"};
  static const std::set<std::string> turkic{"tr", "az", "uz"};
  // Each pair is the ANSI page, then the OEM page.
  static const std::map<std::string, std::pair<UINT, UINT>> by_script{
      {"Cyrl", {1251, 866}}, {"Grek", {1253, 737}}, {"Hebr", {1255, 862}}, {"Arab", {1256, 720}},
      {"Thai", {874, 874}},  {"Jpan", {932, 932}},  {"Hans", {936, 936}},  {"Kore", {949, 949}},
      {"Hant", {950, 950}}};
  std::pair<UINT, UINT> pages{0, 1};
  if (s == "Latn") {
    // The first match wins. The last test compares the id as passed in, not the maximized one, so
    // "en_US" gets OEM page 437 but plain "en" gets 850.
    pages = central.count(l) ? std::pair<UINT, UINT>{1250, 852}
            : baltic.count(l) ? std::pair<UINT, UINT>{1257, 775}
            : turkic.count(l) ? std::pair<UINT, UINT>{1254, 857}
            : l == "vi"       ? std::pair<UINT, UINT>{1258, 1258}
            : std::string(locale) == "en_US" ? std::pair<UINT, UINT>{1252, 437}
                                             : std::pair<UINT, UINT>{1252, 850};
  } else if (auto found = by_script.find(s); found != by_script.end()) {
    pages = found->second;
  }
  data.ansi_code_page = pages.first;
  data.oem_code_page = pages.second;
}

// Each step writes its own group of fields, so one that fails leaves the others' results intact.
// The object is written only here; callers get it as const.
std::shared_ptr<const locale_data> build(const std::string& icu_locale) {
  auto data = std::make_shared<locale_data>();
  const char* locale = icu_locale.c_str();
  fill_names(locale, *data);
  fill_code_pages(locale, *data);
  fill_numbers(locale, *data);
  fill_currency(locale, *data);
  fill_dates(locale, *data);
  return data;
}

}  // namespace

std::shared_ptr<const locale_data> locale_data_for(const std::string& icu_locale) {
  static std::mutex lock;
  static std::map<std::string, std::shared_ptr<const locale_data>> built;
  std::lock_guard<std::mutex> guard(lock);
  // The lookup inserts an empty slot that is filled under the same lock, so threads asking
  // together for a new locale build it once. If build throws, the slot stays null and the next
  // call tries again. Entries are never dropped, and the key is the exact id text.
  auto& slot = built[icu_locale];
  if (!slot) slot = build(icu_locale);
  return slot;
}

}  // namespace winapi
