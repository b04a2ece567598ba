// Fuzzes the JSON reader over UTF-8 documents: reading never fails other than with its error
// value, whatever it reads can be written, and a document of plain JSON values reads back
// equal from the text written for it.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "tool/value/json.h"
#include "tool/value/value.h"
#include "tool/value/value_objects.h"

using namespace tool;

// Values that JSON text carries without loss: null, booleans, numbers, strings, arrays and
// maps with string keys.
static bool is_plain_json(const value& v) {
  switch (v.type()) {
    case value::t_null: return v.units() == value::null_null;
    case value::t_bool:
    case value::t_int:
    case value::t_string: return true;
    // The 64-bit integers that JSON text reads as such (others read as integers or floats).
    case value::t_int64: return v.raw_int() > INT32_MAX && v.raw_int() <= UINT32_MAX;
    case value::t_float: return std::isfinite(v.raw_double());
    case value::t_array:
      for (const value& item : v.array_items())
        if (!is_plain_json(item)) return false;
      return true;
    case value::t_map:
      for (const auto& item : v.get_function()->items.items())
        if (!item.key.is_string() || !is_plain_json(item.val)) return false;
      return true;
    default: return false;
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ustring text = ustring::construct_utf8(bytes(data, size));
  wchars in = text.to_slice();
  value first = xjson::parse(in);
  // What the reader makes the writer can always write: no deeper, and never holding itself.
  bool complete = false;
  ustring written = xjson::emit(first, xjson::json_mode, false, &complete);
  if (!complete) abort();
  xjson::emit(first, xjson::script_mode);
  if (!is_plain_json(first)) return 0;
  wchars again = written.to_slice();
  value second = xjson::parse(again);
  if (!first.equals(second)) abort();
  if (!(xjson::emit(second).to_slice() == written.to_slice())) abort();
  return 0;
}
