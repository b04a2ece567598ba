// Tests and digit values of ASCII characters, for narrow and wide text alike: what the readers
// of numbers, colours, escapes and names share. Characters outside ASCII are never digits,
// letters or spaces here.
#pragma once

namespace tool::ascii {

template <class C>
constexpr bool is_digit(C c) {
  return c >= '0' && c <= '9';
}

template <class C>
constexpr bool is_letter(C c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A letter in lower case; any other character unchanged.
template <class C>
constexpr C to_lower(C c) {
  return c >= 'A' && c <= 'Z' ? C(c - 'A' + 'a') : c;
}

// A letter in upper case; any other character unchanged.
template <class C>
constexpr C to_upper(C c) {
  return c >= 'a' && c <= 'z' ? C(c - 'a' + 'A') : c;
}

// Space, tab, line feed, vertical tab, form feed and carriage return.
template <class C>
constexpr bool is_space(C c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// The value of a hexadecimal digit of either case, or -1.
template <class C>
constexpr int hex_value(C c) {
  if (c >= '0' && c <= '9') return int(c - '0');
  if (c >= 'a' && c <= 'f') return int(c - 'a') + 10;
  if (c >= 'A' && c <= 'F') return int(c - 'A') + 10;
  return -1;
}

template <class C>
constexpr bool is_hex_digit(C c) {
  return hex_value(c) >= 0;
}

// The value of a digit of a radix up to 16, or -1.
template <class C>
constexpr int digit_value(C c, unsigned radix) {
  int v = hex_value(c);
  return v >= 0 && unsigned(v) < radix ? v : -1;
}

}  // namespace tool::ascii
