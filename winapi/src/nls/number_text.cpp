// Number text layout for GetNumberFormatW and GetCurrencyFormatW.
#include "nls/number_text.h"

#include <algorithm>
#include <vector>

namespace winapi {
namespace {

bool is_digit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Splits the text into integer and fraction digits; false for anything else.
bool parse(std::u16string_view value, std::u16string& integer, std::u16string& fraction, bool& negative) {
  negative = !value.empty() && value[0] == u'-';
  if (negative) value.remove_prefix(1);
  size_t point = value.find(u'.');
  std::u16string_view whole = value.substr(0, point);
  std::u16string_view part = point == std::u16string_view::npos ? std::u16string_view() : value.substr(point + 1);
  // One side of the point may be empty but not both: ".5" and "5." pass, "-" and "." do not. A
  // second point or a plus sign fails the digit test.
  bool digits_only = std::all_of(whole.begin(), whole.end(), is_digit) && std::all_of(part.begin(), part.end(), is_digit);
  if (!digits_only || (whole.empty() && part.empty())) return false;
  integer = whole;
  fraction = part;
  return true;
}

// Rounds the fraction to `digits`, carrying into the integer part.
void round_to(std::u16string& integer, std::u16string& fraction, size_t digits) {
  // The first dropped digit alone decides, and the sign is not seen here, so halves go away from
  // zero. 9.995 to two digits: 999 carries to 1000, which is split again into 10 and 00.
  bool round_up = fraction.size() > digits && fraction[digits] >= u'5';
  fraction.resize(digits, u'0');
  if (!round_up) return;
  std::u16string all = integer + fraction;
  size_t i = all.size();
  while (i > 0 && all[i - 1] == u'9') all[--i] = u'0';
  if (i == 0) all.insert(all.begin(), u'1');
  else ++all[i - 1];
  integer = all.substr(0, all.size() - digits);
  fraction = all.substr(all.size() - digits);
}

// Unpacks the decimal digits: 32 gives 3 and 2 with the last repeated, 30 gives a single 3, and 0
// gives no groups.
std::vector<UINT> group_sizes(UINT grouping, bool& repeat_last) {
  std::vector<UINT> sizes;
  for (; grouping; grouping /= 10) sizes.insert(sizes.begin(), grouping % 10);
  repeat_last = !sizes.empty() && sizes.back() != 0;
  if (!repeat_last && !sizes.empty()) sizes.pop_back();
  return sizes;
}

std::u16string grouped(const std::u16string& integer, UINT grouping, std::u16string_view thousand) {
  bool repeat_last = false;
  std::vector<UINT> sizes = group_sizes(grouping, repeat_last);
  std::u16string out;
  size_t end = integer.size(), group = 0;
  while (end > 0) {
    UINT size = group < sizes.size() ? sizes[group] : (repeat_last && !sizes.empty() ? sizes.back() : 0);
    // The leftmost group takes what is left, so no separator lands in front. With 32, 1234567
    // becomes 12,34,567; with 30 it becomes 1234,567.
    if (size == 0 || size >= end) {
      out.insert(0, integer.substr(0, end));
      break;
    }
    out.insert(0, integer.substr(end - size, size));
    out.insert(0, thousand);
    end -= size;
    ++group;
  }
  return out;
}

}  // namespace

bool format_magnitude(std::u16string_view value, const number_layout& layout, std::u16string& magnitude,
                      bool& negative) {
  std::u16string integer, fraction;
  if (!parse(value, integer, fraction, negative)) return false;
  round_to(integer, fraction, layout.digits);
  integer.erase(0, std::min(integer.find_first_not_of(u'0'), integer.size()));
  // Tested after rounding and before a 0 is put back, so -0.004 to two digits loses its sign.
  bool zero = integer.empty() && fraction.find_first_not_of(u'0') == std::u16string::npos;
  negative = negative && !zero;
  // Without a leading zero 0.5 starts at the point, but with no fraction digits a 0 is still
  // needed, or the text would be empty.
  if (integer.empty() && (layout.leading_zero || fraction.empty())) integer = u"0";
  magnitude = grouped(integer, layout.grouping, layout.thousand);
  if (!fraction.empty()) magnitude += std::u16string(layout.decimal) + fraction;
  return true;
}

UINT grouping_number(std::u16string_view text) {
  UINT value = 0;
  bool last_zero = false;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = std::min(text.find(u';', start), text.size());
    std::u16string_view part = text.substr(start, end - start);
    // A part that is not a single digit counts as 3.
    UINT size = part.size() == 1 && is_digit(part[0]) ? UINT(part[0] - u'0') : 3;
    last_zero = size == 0;
    if (size) value = value * 10 + size;
    start = end + 1;
  }
  // A final 0 means repeat and is left out; its absence is marked by a 0 appended: "3;2;0" gives
  // 32, "3" gives 30.
  return last_zero ? value : value * 10;
}

}  // namespace winapi
