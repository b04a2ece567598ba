// Fuzzes the value-text reader, numbers with units and the display of what they produce, over
// raw UTF-16 code units (lone surrogates included), in both reading modes.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "tool/value/json.h"
#include "tool/value/value.h"

using namespace tool;

static void use(const value& v) {
  v.to_string();
  v.to_list_text();
  xjson::emit(v, xjson::script_mode);
  xjson::emit(v, xjson::json_mode, true);
  if (!v.equals(v) || v.hash() != value(v).hash()) abort();
  v.get_bool();
  v.get_int32();
  v.get_int();
  v.get_double();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  bool map_mode = data[0] & 1;
  ++data, --size;
  ustring text;
  if (text.set_length(size / 2, false)) std::memcpy(text.head(), data, size / 2 * 2);
  wchars in = text.to_slice();
  value v = xjson::parse(in, map_mode);
  if (in.length > text.length()) abort();
  use(v);
  wchars number = text.to_slice();
  use(value::parse_number(number));
  return 0;
}
