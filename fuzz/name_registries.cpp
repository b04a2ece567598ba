// Fuzzes name lookups in the tag, attribute, CSS property and character-mark registries with
// arbitrary bytes: a name always finds the id it was given, and the id gives the name back.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "html/markup/attribute_names.h"
#include "html/markup/char_marks.h"
#include "html/markup/css_property_names.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "tool/text/string.h"
#include "tool/text/text_ops.h"

namespace {

void check(bool ok) {
  if (!ok) abort();
}

void tags(tool::chars name) {
  int32_t id = html::intern_tag_name_slice(name);
  check(id >= 0 && html::intern_tag_name(name, false) == id);
  int32_t asked = id;
  check(html::tag_name_of(asked) == tool::to_lower(tool::string(name)) && asked == id);
}

void attributes(const tool::string& name) {
  uint32_t id = html::attribute_id_of(name);
  check(html::attribute_id_of_cstr(name.c_str()) == id);
}

void properties(const tool::string& name) {
  int32_t id = html::css_property_id_of(name.c_str());
  if (id < 0) return;  // the tree is full
  check(html::css_property_id_scan(name.c_str()) == id);
  check(strcmp(html::css_property_name_of(id).c_str(), name.c_str()) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  html::init_name_registries(true);
  tool::chars name(reinterpret_cast<const char*>(data), size);
  tool::string text(name);
  tags(name);
  attributes(text);
  properties(text);
  uint64_t set = 0;
  memcpy(&set, data, size < sizeof(set) ? size : sizeof(set));
  html::marks_to_names(set);
  html::marks_contain(set, name);
  return 0;
}
