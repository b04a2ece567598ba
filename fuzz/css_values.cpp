// Fuzzes the declaration value parser in its four forms (declaration lists, single tokens,
// variable values, attribute values); the first byte picks the form and whether constants
// can be found.
#include <cstdint>

#include "html/css/css_scanner.h"
#include "html/css/css_value_parser.h"
#include "html/css/style_bag.h"
#include "html/markup/name_registries.h"
#include "tool/value/value_objects.h"

namespace {

// Feeds text to one of several CSS value parsers and then prints whatever was parsed. The entry
// point splits the first byte into a form and a flag, and scans the remaining bytes as UTF-8 text.
// When the flag is set, the parsers get a bag holding one constant, c, a two-item list; it is
// built on first use and kept by its own reference for later runs.
html::style_bag* constants() {
  static html::style_bag* bag = [] {
    html::init_name_registries(true);
    auto* b = new html::style_bag();
    b->add_ref();
    tool::value pair = tool::value::make_array(2, tool::value::list_space_4);
    pair.get_array()->items[0] = tool::value::make_length_stored(1000, tool::value::unit_px);
    pair.get_array()->items[1] = tool::value::make_symbol(u"a");
    b->constants()(tool::ustring(u"c")) = new html::style_bag::const_def("c", pair, "A");
    return b;
  }();
  return bag;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The low three bits give the form and the next bit the constants: 0x0C is form 4 with them,
  // 0x04 the same form without. Forms 6 and 7 both reach the default case.
  int form = data[0] & 7;
  html::style_bag* lookup = data[0] & 8 ? constants() : nullptr;
  tool::ustring text = tool::ustring::construct_utf8(tool::bytes(data + 1, size - 1));
  html::css_scanner s(text, tool::string("fuzz.css"), 1);
  tool::string base("http://example.com/a/");
  tool::value v;
  bool important = false;
  html::value_list list;
  switch (form) {
    case 0: html::css_parse_value_list(nullptr, base, s, list, important, lookup, 0); break;
    case 1: html::css_parse_value_list(nullptr, base, s, list, important, lookup, 2); break;
    case 2: html::css_parse_value_list(nullptr, base, s, list, important, lookup, 3); break;
    case 3: html::css_parse_value_token(nullptr, base, s, v); break;
    case 4: html::css_parse_single_value(nullptr, base, s, v, lookup); break;
    case 5: html::css_parse_mixin_argument(nullptr, base, s, v, lookup); break;
    default: html::css_parse_attribute_value(base, s, v, lookup); break;
  }
  // A form fills either the list or v, and the other keeps its initial state, so both can be
  // printed without asking which form ran.
  for (const tool::value& item : list) item.to_list_text();
  v.to_list_text();
  return 0;
}
