// The tag tests of the editing operations.
#include "html/behaviors/tag_tests.h"

#include "html/dom/attribute_list.h"
#include "html/markup/tags.h"

namespace html::behavior {

// Sorts tag ids into the groups that editing asks about, by plain id comparison without shared
// mutable state; names looked up by text are interned once, on first call.
bool is_list_container(uint32_t tag) {
  return tag == tag::id_ul || tag == tag::id_ol || tag == tag::id_menu || tag == tag::id_dir;
}

bool is_list_kind(uint32_t tag) { return is_list_container(tag) || tag == tag::id_dl; }

bool is_block_container(uint32_t tag) {
  // These ids come from a run-time lookup, so they cannot be case labels and are compared in the
  // default branch.
  static const uint32_t by_name[] = {uint32_t(intern_tag_name("blockquote", false)), uint32_t(intern_tag_name("address", false)),
                                     uint32_t(intern_tag_name("legend", false))};
  switch (tag) {
    case tag::id_div:
    case tag::id_td:
    case tag::id_th:
    case tag::id_caption:
    case tag::id_fieldset:
    case tag::id_dd:
    case tag::id_dt:
    case tag::id_li:
      return true;
    default:
      return tag == by_name[0] || tag == by_name[1] || tag == by_name[2];
  }
}

bool contains_any(tag_list a, tag_list b) {
  // Both sides are normalised, so a list holding -1 meets one holding -2, both counting as 0; an
  // empty list meets nothing.
  for (uint32_t x : a)
    for (uint32_t y : b)
      if (normal_name_id(x) == normal_name_id(y)) return true;
  return false;
}

uint32_t blockquote_tag() {
  static const uint32_t id = uint32_t(intern_tag_name("blockquote", false));
  return id;
}

}  // namespace html::behavior
