// Anonymous "TEXT" blocks: the wrappers layout makes around runs of inline content. They are
// blocks whatever style they have been given.
#pragma once

#include "html/dom/element.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "html/view/synthetic_element.h"

namespace html {

inline bool is_anonymous_block(const element* e) { return e->has_state(state::synthetic) && e->tag_id() == tag::id_text; }

// A new anonymous block of the owner, with no children yet.
inline element_handle create_anonymous_block(element* owner) {
  element_handle block = create_synthetic_element(tag::id_text);
  block->state |= state::synthetic;
  block->set_parent_link(owner);
  return block;
}

// The display code layout reads: block for an anonymous block, else the style's.
inline int32_t layout_display(view* v, element* e) {
  return is_anonymous_block(e) ? int32_t(style::display_block) : e->get_style(v)->display;
}

}  // namespace html
