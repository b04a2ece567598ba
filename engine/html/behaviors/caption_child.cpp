// The caption child of the inputs that edit their value in it.
#include "html/behaviors/caption_child.h"

#include "html/dom/element.h"
#include "html/markup/tags.h"

namespace html::behavior {

namespace {

element* first_child_of_tag(element* e, uint32_t tag_id) {
  if (!e) return nullptr;
  for (const node_handle& n : e->children)
    if (n->is_element() && static_cast<element*>(n.ptr())->tag_id() == tag_id) return static_cast<element*>(n.ptr());
  return nullptr;
}

}  // namespace

element* caption_of(view*, element* e) { return first_child_of_tag(e, tag::id_caption); }

element* first_button_child(view*, element* e) { return first_child_of_tag(e, tag::id_button); }

bool forward_command_to_caption(view* v, element* e, event& ev) {
  element* caption = caption_of(v, e);
  if (!caption) return false;
  element_handle hold(caption);
  return caption->handle_command_event(v, ev);
}

}  // namespace html::behavior
