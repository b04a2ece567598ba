// The list, pre and block toggles: each applies or removes its structure as the caller
// decided, and puts the selection back after a change so that the view and the caret follow
// the new structure.
#include "html/behaviors/richtext_ctl.h"
#include "html/dom/attribute_list.h"

namespace html::behavior {

bool richtext_ctl::toggle_list(view* v, uint32_t list_tag, const attribute_list& attributes, bool make) {
  bool done = make ? apply_list(v, list_tag, attributes)
                   : is_list_kind(list_tag) &&
                         history.run_edit_action(v, u"remove list", [&](action* a) { return remove_list(v, a, list_tag); });
  if (done) select(v, caret, anchor);
  return done;
}

bool richtext_ctl::toggle_pre(view* v, bool make) {
  bool done = make ? apply_pre(v) : remove_pre(v);
  if (done) select(v, caret, anchor);
  return done;
}

int richtext_ctl::block_toggle_state(view* v, tag_list tags, const attribute_list& attributes) {
  element* container = nullptr;
  element* root = get_root();
  bool mixed = false, found = false;
  // The elements reset_block looks at, so that state 1 is what it can take away.
  for_each_element_in_range(anchor, caret, [&](element* e, bool&) {
    element* c = e->find_block_container(v);
    if (!container) {
      container = c;
    } else if (c != container) {
      mixed = true;
      return true;
    }
    // The editing root is the editor's own, never a block to reset.
    for (element* x = e; x && x != c && x != root; x = x->parent()) {
      uint32_t tag = x->tag_id();
      if (contains_any(tag_list(&tag, 1), tags) && x->attributes.contains_all(attributes)) {
        found = true;
        return true;
      }
    }
    return false;
  });
  return mixed ? 255 : found ? 1 : 0;
}

}  // namespace html::behavior
