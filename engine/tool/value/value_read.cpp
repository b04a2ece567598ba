// The readers that turn a value into a truth value or a number. A type a reader does not
// handle gives the caller's default; strings are read as numbers in their own way per reader.
#include <cmath>
#include <limits>

#include "tool/format/number_parse.h"
#include "tool/value/value.h"
#include "tool/value/value_objects.h"

namespace tool {

int32_t truncate_to_int32(double d) {
  if (!(d > -2147483649.0 && d < 2147483648.0)) return std::numeric_limits<int32_t>::min();
  return int32_t(d);
}

namespace {

int32_t low32(uint64_t bits) { return int32_t(uint32_t(bits)); }

// d truncated toward zero to 64 bits; NaN and out-of-range numbers give INT64_MIN.
int64_t truncate_to_int64(double d) {
  if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return std::numeric_limits<int64_t>::min();
  return int64_t(d);
}

// The text up to its first zero character.
wchars up_to_zero(wchars s) {
  int64_t zero = s.index_of(char16_t(0));
  return zero < 0 ? s : s.head(size_t(zero));
}

}  // namespace

bool value::get_bool(bool def) const {
  switch (type_) {
    case t_bool:
    case t_functor: return bits_ != 0;
    case t_int:
    case t_length: return low32(bits_) != 0;
    case t_float:
    case t_duration:
    case t_angle: return truncate_to_int32(raw_double()) != 0;
    case t_string: return get_chars() != wchars(u"false") && !get_chars().empty();
    case t_array: return !get_array()->items.is_empty();
    case t_map: return !get_function()->items.is_empty();
    default: return def;
  }
}

int32_t value::get_int32(int32_t def) const {
  switch (type_) {
    case t_bool:
    case t_int:
    case t_color: return low32(bits_);
    case t_float: return truncate_to_int32(raw_double());
    case t_string: {
      wchars text = up_to_zero(get_chars());
      int32_t n = 0;
      return parse_int32(text, n, 0) ? n : 0;
    }
    case t_length: return get_length_int();
    case t_enum: return int32_t(units_);
    default: return def;
  }
}

int64_t value::get_int() const {
  switch (type_) {
    case t_bool:
    case t_int:
    case t_date:
    case t_int64: return raw_int();
    case t_float: return truncate_to_int64(raw_double());
    case t_string: {
      ustring text = to_string();
      wchars s = text.to_slice();
      int32_t n = 0;
      return parse_int32(s, n, 10) ? n : 0;
    }
    case t_length: return get_length_int();
    case t_color: return low32(bits_);
    case t_enum: return int32_t(units_);
    default: return 0;
  }
}

double value::get_double(double def) const {
  switch (type_) {
    case t_bool:
    case t_int: return low32(bits_);
    case t_float:
    case t_duration:
    case t_angle: return raw_double();
    case t_string: {
      wchars text = get_chars();
      return parse_double(text, 0);
    }
    case t_int64: return double(raw_int());
    case t_length: return is_fixed_point_unit(units_) ? low32(bits_) / 1000.0 : 0;
    default: return def;
  }
}

// rem and ch, fixed-point as they are, need a context to become a whole number: they give 0.
int32_t value::get_length_int() const {
  if (type_ != t_length || !is_fixed_point_unit(units_) || units_ == unit_rem || units_ == unit_ch) return 0;
  return low32(bits_) / 1000;
}

}  // namespace tool
