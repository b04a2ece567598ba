// The tag tests of the editing operations.
#include "html/behaviors/tag_tests.h"

#include "html/dom/attribute_list.h"
#include "html/markup/tags.h"

namespace html::behavior {

bool is_list_container(uint32_t tag) {
  return tag == tag::id_ul || tag == tag::id_ol || tag == tag::id_menu || tag == tag::id_dir;
}

bool contains_any(tag_list a, tag_list b) {
  for (uint32_t x : a)
    for (uint32_t y : b)
      if (normal_name_id(x) == normal_name_id(y)) return true;
  return false;
}

}  // namespace html::behavior
