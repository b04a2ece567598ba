// Locale number and currency formatting through GetNumberFormatW and GetCurrencyFormatW: the
// format record is built field by field from the options or else from the locale.
#include "tool/format/number_format.h"

#include <winnls.h>

#include "tool/value/json.h"
#include "tool/os/locale.h"
#include "tool/value/value.h"

namespace tool {

namespace {

// Counted in UTF-16 units, the terminating zero included; a longer result makes the system call
// fail, and formatted() then returns the input.
constexpr int result_buffer = 256;

// Reads the leading digits of a locale setting; empty text or a leading non-digit gives 0. The
// limit is tested before each multiplication, so the value cannot pass 1,000,009.
unsigned locale_unsigned(LCID lcid, LCTYPE type) {
  ustring text = locale_info(lcid, type);
  unsigned n = 0;
  for (char16_t c : text.to_slice()) {
    if (c < u'0' || c > u'9' || n > 100'000) break;
    n = n * 10 + unsigned(c - u'0');
  }
  return n;
}

// A separator from the options, else the locale's; kept alive for the format record.
char16_t* separator(const ustring& given, LCID lcid, LCTYPE type, ustring& holder) {
  holder = given.length() ? given : locale_info(lcid, type);
  // The system's records take non-const pointers. The result points into holder and lasts only
  // while holder is unchanged.
  return const_cast<char16_t*>(holder.c_str());
}

unsigned grouping_of(const number_format_options* o, LCID lcid) {
  // Only a negative grouping means "not given"; 0 is a real value and turns grouping off.
  return o && o->grouping >= 0 ? unsigned(o->grouping) : locale_grouping(locale_info(lcid, LOCALE_SGROUPING));
}

template <class F>
ustring formatted(wchars number, F&& call) {
  // The slice need not be zero-terminated, which the system calls require, so it is copied first.
  ustring input(number);
  char16_t buffer[result_buffer];
  int n = call(input.c_str(), buffer);
  // The system's count includes the terminating zero, hence n - 1; 0 means failure.
  return n > 0 ? ustring(buffer, size_t(n - 1)) : input;
}

ustring text_item(const value& map, const char* key, const char16_t* def) {
  value v = map.get_item_by_name(key);
  return v.is_undefined() ? ustring(def) : v.to_string();
}

int int_item(const value& map, const char* key, int def) {
  value v = map.get_item_by_name(key);
  return v.is_undefined() ? def : v.get_int32(def);
}

}  // namespace

// Appends each nonzero part as a decimal digit. "3;2;0" gives 32: the final 0 adds nothing and
// means that the last group repeats. "3" has no final 0, so it becomes 30, which groups once only.
// A piece that is empty or not a number counts as 3.
unsigned locale_grouping(wchars text) {
  unsigned value = 0;
  unsigned part = 0;
  while (true) {
    int64_t semicolon = text.index_of(u';');
    wchars piece = semicolon < 0 ? text : text.head(size_t(semicolon));
    part = 0;
    bool number = !piece.empty();
    for (char16_t c : piece) {
      if (c < u'0' || c > u'9' || part > 1000) {
        number = false;
        break;
      }
      part = part * 10 + unsigned(c - u'0');
    }
    if (!number) part = 3;
    // Here and at the final multiplication, the bound keeps the packed value within 32 bits.
    if (part != 0 && value < 100'000'000) value = value * 10 + part;
    if (semicolon < 0) break;
    text.prune(size_t(semicolon) + 1);
  }
  if (part != 0 && value < 100'000'000) value *= 10;
  return value;
}

bool number_format_options::parse(wchars text) {
  value map = xjson::parse(text);
  // Fields are assigned only after this test, so a failed parse leaves them as they were.
  if (!map.is_map()) return false;
  currency_symbol = text_item(map, "currency", u"$");
  decimal_separator = text_item(map, "decimal-sep", u".");
  grouping = int_item(map, "grouping", 3);
  grouping_separator = text_item(map, "grouping-sep", u",");
  value zero = map.get_item_by_name("leading-zero");
  // Gives 0 or 1 and never 255, so after a parse the locale's leading-zero setting is not
  // consulted.
  leading_zero = zero.is_undefined() ? 0 : zero.get_bool() ? 1 : 0;
  negative_order = int_item(map, "negative-order", 0);
  positive_order = int_item(map, "positive-order", 0);
  precision = int_item(map, "precision", 2);
  return true;
}

locale_number_form::locale_number_form(wchars locale, const number_format_options* o, bool currency)
    : lcid_(locale_name_to_lcid(locale)), currency_(currency), locale_currency_(currency && !o), precision_(-1) {
  // The system supplies the whole form in this case, so the other members keep their defaults.
  // Past this line, currency implies that o is not null, which the currency branch relies on.
  if (locale_currency_) return;
  if (o && o->precision >= 0) precision_ = o->precision;
  else if (currency) precision_ = 2;
  else locale_digits_ = locale_unsigned(lcid_, LOCALE_IDIGITS);
  // Set ahead of the currency branch, so an absent grouping comes from the locale for currency
  // too.
  grouping_ = grouping_of(o, lcid_);
  if (currency) {
    // Overrides the options leave out take fixed defaults, not the locale's.
    decimal_ = o->decimal_separator.length() ? o->decimal_separator : ustring(u".");
    thousand_ = o->grouping_separator.length() ? o->grouping_separator : ustring(u",");
    leading_zero_ = o->leading_zero != 255 ? o->leading_zero : 1;
    negative_order_ = o->negative_order >= 0 ? unsigned(o->negative_order) : 0;
    positive_order_ = o->positive_order >= 0 ? unsigned(o->positive_order) : 0;
    symbol_ = o->currency_symbol;
    return;
  }
  leading_zero_ = o && o->leading_zero != 255 ? o->leading_zero : locale_unsigned(lcid_, LOCALE_ILZERO);
  // An empty separator counts as not given and takes the locale's. The returned pointer is not
  // needed, since format() takes its own from the members.
  separator(o ? o->decimal_separator : ustring(), lcid_, LOCALE_SDECIMAL, decimal_);
  separator(o ? o->grouping_separator : ustring(), lcid_, LOCALE_STHOUSAND, thousand_);
  negative_order_ = o && o->negative_order >= 0 ? unsigned(o->negative_order) : locale_unsigned(lcid_, LOCALE_INEGNUMBER);
}

ustring locale_number_form::format(wchars number) const {
  char16_t* decimal = const_cast<char16_t*>(decimal_.c_str());
  char16_t* thousand = const_cast<char16_t*>(thousand_.c_str());
  // With no fixed precision and 2 locale digits, "12" stays without decimals while "1.5" gets two.
  unsigned digits = precision_ >= 0 ? unsigned(precision_) : number.contains(u'.') ? locale_digits_ : 0;
  if (locale_currency_)
    return formatted(number, [&](const char16_t* in, char16_t* out) {
      // Without a record the system uses the locale's own currency form, and the flag ignores the
      // user's changes to it.
      return GetCurrencyFormatW(lcid_, LOCALE_NOUSEROVERRIDE, in, nullptr, out, result_buffer);
    });
  if (currency_) {
    CURRENCYFMTW f{digits, leading_zero_, grouping_, decimal, thousand, negative_order_, positive_order_,
                   const_cast<char16_t*>(symbol_.c_str())};
    return formatted(number, [&](const char16_t* in, char16_t* out) {
      // The flags must be 0 when a format record is passed.
      return GetCurrencyFormatW(lcid_, 0, in, &f, out, result_buffer);
    });
  }
  NUMBERFMTW f{digits, leading_zero_, grouping_, decimal, thousand, negative_order_};
  return formatted(number, [&](const char16_t* in, char16_t* out) {
    return GetNumberFormatW(lcid_, 0, in, &f, out, result_buffer);
  });
}

// Builds the form anew on each call, repeating the locale queries; a caller with many numbers
// should keep one locale_number_form.
ustring locale_format_number(wchars locale, wchars number, const number_format_options* o) {
  return locale_number_form(locale, o, false).format(number);
}

ustring locale_format_currency(wchars locale, wchars number, const number_format_options* o) {
  return locale_number_form(locale, o, true).format(number);
}

}  // namespace tool
