// Numbers and currency amounts in the form of a locale (an empty locale name is the user's),
// with the caller's overrides.
#pragma once

#include <cstdint>

#include "tool/text/string.h"

namespace tool {

// Each field at its "locale's" value takes the locale's own.
struct number_format_options {
  int precision = -1;
  uint8_t leading_zero = 255;
  int grouping = -1;  // in the packed form of locale_grouping: 3 for 3;0, 32 for 3;2;0
  ustring decimal_separator;
  ustring grouping_separator;
  int negative_order = -1;
  int positive_order = -1;
  ustring currency_symbol;

  // Fills every field from a map in value text ({currency:"€", precision:0 ...}); a key the map
  // lacks takes its default ("$", 2 digits, "." and "," separators, groups of 3, no leading
  // zero, orders 0). False when the text is not a map.
  bool parse(wchars value_text);
};

// A locale's grouping text ("3;0", "3;2;0") in the packed form the system's number formats take.
unsigned locale_grouping(wchars grouping_text);

// The number text ("-1234.5") formatted; the text unchanged when the system cannot format it.
ustring locale_format_number(wchars locale, wchars number, const number_format_options* options);
ustring locale_format_currency(wchars locale, wchars number, const number_format_options* options);

// What those two format with, read once from the locale and the options, for formatting many
// numbers alike.
class locale_number_form {
public:
  locale_number_form(wchars locale, const number_format_options* options, bool currency);
  ustring format(wchars number) const;

private:
  uint32_t lcid_;
  bool currency_;
  bool locale_currency_;  // the locale's own currency form, without options
  int precision_;         // -1: the locale's decimals for a number with a point, else none
  unsigned locale_digits_ = 0;
  unsigned grouping_ = 0;
  unsigned leading_zero_ = 0;
  unsigned negative_order_ = 0;
  unsigned positive_order_ = 0;
  ustring decimal_;
  ustring thousand_;
  ustring symbol_;
};

}  // namespace tool
