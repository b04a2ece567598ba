// Fuzzes value literals and attribute lists: the input as UTF-16 text is read as a literal and
// shown again, and set as attribute values (the class attribute included) that are read back as
// lengths and truth values, with the list resized around them.
#include <cstdint>
#include <cstdlib>

#include "html/css/length.h"
#include "html/dom/attribute_list.h"
#include "html/markup/attribute_names.h"
#include "tool/value/value.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  tool::ustring text;
  for (size_t i = 1; i + 1 < size; i += 2) text += char16_t(data[i] | data[i + 1] << 8);
  tool::value v;
  tool::value::parse_literal(v, text.to_slice());
  if (text.is_empty() != v.is_undefined()) abort();
  tool::value::to_utf8(v);
  html::attribute_list list;
  list.set(html::attribute::id_class, text);
  list.set(html::attribute::id_id, text);
  list.get_length(html::attribute::id_id, html::length(), data[0] % 4);
  list.get_bool3(html::attribute::id_class);
  list.resize(data[0] % 4);
  if (list.item_at_mut(data[0] % 5).name == 0) abort();
  list.set(html::attribute::id_class, text);
  return 0;
}
