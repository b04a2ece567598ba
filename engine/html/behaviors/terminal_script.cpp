// The terminal's script class "terminal": writing strings and bytes, reading a row back,
// resizing, clearing, moving the caret, and the screen's counts. Arguments of a kind a method
// does not expect give false; without a screen every method gives false and every count
// undefined.
#include <cmath>

#include "api/named_passport.h"
#include "api/value_limits.h"
#include "html/behaviors/terminal_ctl.h"

namespace html::behavior {

namespace {

// The casts are unchecked, so the asset must be a terminal control.
terminal_ctl& terminal_of(trovex::om::iasset* a) { return *static_cast<terminal_ctl*>(static_cast<ctl*>(a)); }

bool is_script_number(const tool::value& v) {
  return v.type() == tool::value::t_int || v.type() == tool::value::t_int64 || v.type() == tool::value::t_float;
}

// A whole number of the argument, saturated; not_given when it is missing or no number.
int64_t count_argument(uintptr_t argc, const tool::value* argv, uintptr_t i) {
  // Integers pass through as they are; only floats need the range handling below.
  if (i >= argc || !is_script_number(argv[i])) return terminal_ctl::not_given;
  if (argv[i].type() != tool::value::t_float) return argv[i].get_int();
  double x = argv[i].get_double();
  // Tested first because NaN fails both comparisons below and would reach the cast, which is
  // undefined for it.
  if (std::isnan(x)) return terminal_ctl::not_given;
  // The bounds lie just inside the int64_t range, about 9.22e18, since casting a double outside it
  // is undefined; infinities saturate too. Fractions are cut toward zero: 2.9 gives 2 and -0.5
  // gives 0.
  return x <= -9.2e18 ? INT64_MIN + 1 : x >= 9.2e18 ? INT64_MAX : int64_t(x);
}

// The outcome goes into out, and the return is true even when nothing was written. Strings are
// sent as UTF-8, while byte values and byte objects go through unconverted.
bool write_member(trovex::om::iasset* a, uintptr_t argc, const tool::value* argv, tool::value* out) {
  bool written = false;
  if (argc > 0) {
    const tool::value& data = argv[0];
    if (data.is_string()) {
      // Held in a local because the slice passed to write points into its buffer.
      tool::string utf8 = tool::value::to_utf8(data);
      written = terminal_of(a).write(tool::bytes(reinterpret_cast<const uint8_t*>(utf8.c_str()), utf8.length()));
    } else if (data.type() == tool::value::t_bytes) {
      written = terminal_of(a).write(data.get_bytes());
    } else if (const tool::array<uint8_t>* bytes = engine_api::object_bytes(data)) {
      written = terminal_of(a).write(bytes->to_slice());
    }
  }
  *out = tool::value::make_bool(written);
  return true;
}

bool read_member(trovex::om::iasset* a, uintptr_t argc, const tool::value* argv, tool::value* out) {
  tool::string utf8;
  // Missing arguments are passed on as not_given for read to deal with, unlike in resize and
  // moveCaret. A failed read gives an empty value, not false.
  if (!terminal_of(a).read(count_argument(argc, argv, 0), count_argument(argc, argv, 1), count_argument(argc, argv, 2), utf8)) {
    *out = tool::value();
    return true;
  }
  tool::ustring text = tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(utf8.c_str()), utf8.length()));
  *out = tool::value::make_string(text.to_slice());
  return true;
}

bool resize_member(trovex::om::iasset* a, uintptr_t argc, const tool::value* argv, tool::value* out) {
  int64_t rows = count_argument(argc, argv, 0), columns = count_argument(argc, argv, 1);
  // Both numbers are required, and the && below keeps not_given from reaching resize as if it were
  // a size.
  bool numbers = rows != terminal_ctl::not_given && columns != terminal_ctl::not_given;
  *out = tool::value::make_bool(numbers && terminal_of(a).resize(rows, columns));
  return true;
}

bool clear_member(trovex::om::iasset* a, uintptr_t, const tool::value*, tool::value* out) {
  *out = tool::value::make_bool(terminal_of(a).clear());
  return true;
}

bool move_caret_member(trovex::om::iasset* a, uintptr_t argc, const tool::value* argv, tool::value* out) {
  int64_t row = count_argument(argc, argv, 0), column = count_argument(argc, argv, 1);
  // As with resize, a call with only a row gives false and leaves the caret where it is.
  bool numbers = row != terminal_ctl::not_given && column != terminal_ctl::not_given;
  *out = tool::value::make_bool(numbers && terminal_of(a).move_caret(row, column));
  return true;
}

// The field is a template argument, so each property gets its own plain function and one body
// serves all the counts.
template <uint64_t terminal_screen::*count>
bool count_member(trovex::om::iasset* a, tool::value* out) {
  // The screen may be absent, and the count is then an empty value. Otherwise the 64-bit count is
  // narrowed to 32 bits for the script.
  const terminal_screen* s = terminal_of(a).screen.get();
  *out = s ? tool::value::make_int(int32_t(s->*count)) : tool::value();
  return true;
}

// The number beside each name matches the arguments its function reads; the functions still check
// argc themselves, through count_argument or directly.
constexpr trovex::om::named_method terminal_methods[] = {
    {"write", 1, trovex::om::native<write_member>},         {"read", 3, trovex::om::native<read_member>},
    {"resize", 2, trovex::om::native<resize_member>},       {"clear", 0, trovex::om::native<clear_member>},
    {"moveCaret", 2, trovex::om::native<move_caret_member>},
};
// Only a reader is supplied for each count; scripts change the size and the caret through resize
// and moveCaret.
constexpr trovex::om::named_property terminal_properties[] = {
    {"rows", trovex::om::native<count_member<&terminal_screen::row_count>>, nullptr},
    {"columns", trovex::om::native<count_member<&terminal_screen::column_count>>, nullptr},
    {"caretRow", trovex::om::native<count_member<&terminal_screen::caret_row>>, nullptr},
    {"caretColumn", trovex::om::native<count_member<&terminal_screen::caret_column>>, nullptr},
};

}  // namespace

void* terminal_ctl::get_passport(view*, element*) {
  // Built on the first call in each thread and then shared by all terminals of that thread, so it
  // must hold nothing that belongs to one view or element.
  thread_local trovex::om::named_passport record("terminal", terminal_methods, terminal_properties);
  return record.current();
}

}  // namespace html::behavior
