// Roman numerals place by place from the millions down, a trailing underscore marking a letter
// worth a thousand times more; alphabetic markers count in bijective base 26 (a ... z, aa ...).
#include "tool/text/list_markers.h"

#include <cctype>

namespace tool {

namespace {

// The letters worth one, five and ten of each decimal place, from the millions down.
struct roman_place {
  const char* one;
  const char* five;
  const char* ten;
};
constexpr roman_place roman_places[] = {
    {"m_", "", ""},     {"c_", "d_", "m_"}, {"x_", "l_", "c_"}, {"m", "v_", "x_"},
    {"c", "d", "m"},    {"x", "l", "c"},    {"i", "v", "x"},
};

void append_roman_digit(string& out, int digit, const roman_place& place) {
  if (digit == 9) {
    out.append(place.one);
    out.append(place.ten);
    return;
  }
  if (digit == 4) {
    out.append(place.one);
    out.append(place.five);
    return;
  }
  if (digit >= 5) out.append(place.five);
  for (int i = 0; i < digit % 5; ++i) out.append(place.one);
}

string upper_cased(string s, bool upper) {
  if (!upper || s.is_empty()) return s;
  for (char& c : s.target()) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

string roman_numeral(int64_t number, bool upper) {
  if (number >= 4000000) return string("???");
  string out;
  if (number <= 0) return out;
  int64_t place_value = 1000000;
  for (const roman_place& place : roman_places) {
    append_roman_digit(out, int(number / place_value % 10), place);
    place_value /= 10;
  }
  return upper_cased(out, upper);
}

string alpha_numeral(int64_t number, bool upper) {
  char buffer[16];  // 26^14 passes the largest int64
  char* end = buffer + sizeof buffer;
  char* p = end;
  for (uint64_t n = number > 0 ? uint64_t(number) : 0; n; n = (n - 1) / 26)
    *--p = char((upper ? 'A' : 'a') + (n - 1) % 26);
  return string(chars(p, size_t(end - p)));
}

}  // namespace tool
