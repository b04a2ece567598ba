// GetNumberFormatW and GetCurrencyFormatW: the caller's format record, or the locale's values
// when there is none; the sign and currency symbol are placed by the layout codes.
#include <string>

#include "base/last_error.h"
#include "base/wide_buffer.h"
#include "nls/locale_data.h"
#include "nls/locales.h"
#include "nls/number_layouts.h"
#include "nls/number_text.h"
#include "winerror.h"
#include "winnls.h"

namespace {

using winapi::negative_currency_layouts;
using winapi::negative_number_layouts;
using winapi::positive_currency_layouts;

// Writes a layout with N for the number, $ for the currency symbol and - for the sign.
std::u16string lay_out_number(std::u16string_view layout, std::u16string_view number, std::u16string_view symbol,
                       std::u16string_view sign) {
  // Only the layout is scanned, so an N, $ or - inside the symbol or sign is copied as it stands.
  // "(N$)" with 1.00 and € gives (1.00€).
  std::u16string out;
  for (char16_t c : layout) {
    if (c == u'N') out += number;
    else if (c == u'$') out += symbol;
    else if (c == u'-') out += sign;
    else out += c;
  }
  return out;
}

bool resolve(LCID lcid, DWORD flags, bool has_format, std::shared_ptr<const winapi::locale_data>& data) {
  // With a caller's format any flag is an error, LOCALE_NOUSEROVERRIDE included; without one that
  // flag alone is accepted.
  if (has_format ? flags != 0 : (flags & ~DWORD(LOCALE_NOUSEROVERRIDE)) != 0) return winapi::fail(ERROR_INVALID_FLAGS, false);
  winapi::locale_ref locale;
  if (!winapi::resolve_locale(lcid, locale)) return false;
  data = winapi::locale_data_for(locale.icu);
  return true;
}

}  // namespace

int GetNumberFormatW(LCID lcid, DWORD flags, LPCWSTR value, const NUMBERFMTW* format, LPWSTR number, int number_length) {
  // Holds the locale data for the whole call, because layout may only view its separator strings.
  std::shared_ptr<const winapi::locale_data> data;
  if (!value) return winapi::fail(ERROR_INVALID_PARAMETER, 0);
  // The locale is resolved even with a caller's format, which has no negative sign of its own:
  // that text comes from the locale data.
  if (!resolve(lcid, flags, format != nullptr, data)) return 0;
  winapi::number_layout layout;
  UINT negative_order;
  if (format) {
    // NegativeOrder indexes the layout table later, so it is held to 0 to 4 here.
    if (!format->lpDecimalSep || !format->lpThousandSep || format->NegativeOrder >= negative_number_layouts.size() ||
        format->LeadingZero > 1 || format->NumDigits > 9)
      return winapi::fail(ERROR_INVALID_PARAMETER, 0);
    layout = {format->NumDigits, format->LeadingZero == 1, format->Grouping, format->lpDecimalSep, format->lpThousandSep};
    negative_order = format->NegativeOrder;
  } else {
    // The locale stores grouping as text, so "3;0" is turned into 3 to fit the layout.
    layout = {data->digits, data->leading_zero == 1, winapi::grouping_number(data->grouping), data->decimal, data->thousand};
    negative_order = data->negative_number;
  }
  std::u16string magnitude;
  bool negative;
  // The sign is settled after rounding: -0.001 with two digits comes out as 0.00 and not negative,
  // so no layout is applied.
  if (!winapi::format_magnitude(value, layout, magnitude, negative)) return winapi::fail(ERROR_INVALID_PARAMETER, 0);
  // -1234.5 with two digits, groups of 3 and order 1 becomes -1,234.50.
  std::u16string text = negative ? lay_out_number(negative_number_layouts[negative_order], magnitude, u"", data->negative_sign) : magnitude;
  return winapi::copy_counted(text, number, number_length);
}

int GetCurrencyFormatW(LCID lcid, DWORD flags, LPCWSTR value, const CURRENCYFMTW* format, LPWSTR currency,
                       int currency_length) {
  std::shared_ptr<const winapi::locale_data> data;
  if (!value) return winapi::fail(ERROR_INVALID_PARAMETER, 0);
  if (!resolve(lcid, flags, format != nullptr, data)) return 0;
  winapi::number_layout layout;
  UINT positive_order, negative_order;
  std::u16string_view symbol;
  if (format) {
    // Both orders are table indexes later, so they are bounded here: 0 to 15 for negative amounts,
    // 0 to 3 for positive ones.
    if (!format->lpDecimalSep || !format->lpThousandSep || !format->lpCurrencySymbol ||
        format->NegativeOrder >= negative_currency_layouts.size() || format->PositiveOrder >= positive_currency_layouts.size() ||
        format->LeadingZero > 1 || format->NumDigits > 9)
      return winapi::fail(ERROR_INVALID_PARAMETER, 0);
    layout = {format->NumDigits, format->LeadingZero == 1, format->Grouping, format->lpDecimalSep, format->lpThousandSep};
    positive_order = format->PositiveOrder;
    negative_order = format->NegativeOrder;
    symbol = format->lpCurrencySymbol;
  } else {
    // Amounts have their own digits, grouping and separators in the locale data, but share the
    // leading-zero setting with plain numbers.
    layout = {data->currency_digits, data->leading_zero == 1, winapi::grouping_number(data->money_grouping),
              data->money_decimal, data->money_thousand};
    positive_order = data->positive_currency;
    negative_order = data->negative_currency;
    symbol = data->currency_symbol;
  }
  std::u16string magnitude;
  bool negative;
  if (!winapi::format_magnitude(value, layout, magnitude, negative)) return winapi::fail(ERROR_INVALID_PARAMETER, 0);
  // Positive amounts go through a layout as well, since it places the symbol; those layouts have
  // no -, so the sign is empty. -5 with two digits, $ and order 0 gives ($5.00).
  std::u16string text = negative ? lay_out_number(negative_currency_layouts[negative_order], magnitude, symbol, data->negative_sign)
                                 : lay_out_number(positive_currency_layouts[positive_order], magnitude, symbol, u"");
  return winapi::copy_counted(text, currency, currency_length);
}
