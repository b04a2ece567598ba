// The document layer's number readers over the value's own.
#include "tool/value/value_numbers.h"

#include <cmath>

#include "tool/format/number_parse.h"
#include "tool/value/value.h"

namespace tool {

// Both readers switch on the type tag and pass on just the types they name, so to_double_or gives
// def for booleans, strings and 64-bit integers, which get_double would convert.
double to_double_or(const value& v, double def) {
  switch (v.type()) {
    case value::t_int:
    case value::t_float:
    case value::t_duration:
    case value::t_angle:
    case value::t_length: return v.get_double(def);
    default: return def;
  }
}

int32_t to_int_rounded(const value& v) {
  switch (v.type()) {
    case value::t_bool:
    case value::t_int:
    case value::t_int64:
    case value::t_color: return int32_t(uint32_t(v.bits()));
    // 2.5 gives 3 and -2.5 gives -3, where get_int32 cuts to 2 and -2; NaN gives INT32_MIN.
    case value::t_float: return truncate_to_int32(std::round(v.raw_double()));
    case value::t_string: {
      wchars text = v.get_chars();
      int32_t n = 0;
      return parse_int32(text, n, 10) ? n : 0;
    }
    case value::t_length: return v.get_length_int();
    case value::t_enum: return int32_t(v.units());
    default: return 0;
  }
}

}  // namespace tool
