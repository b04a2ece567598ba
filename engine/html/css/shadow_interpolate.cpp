// Shadow lists copied and blended for transitions and keyframe animations: node by node, the
// colours blended and the four lengths interpolated for the element.
#include "html/css/gradient.h"
#include "html/css/pixels.h"
#include "html/css/shadow_def.h"

namespace html {

namespace {

constexpr gool::color_ref shadow_transparent = 0xFFFFFFFFull;

// Serves both clone methods: walks the list in a loop and appends at the tail, so the order is
// kept and a null list gives a null handle.
tool::handle<shadow_def> shadow_copy_list(const shadow_def* list, bool transparent) {
  tool::handle<shadow_def> head;
  shadow_def* tail = nullptr;
  for (const shadow_def* s = list; s; s = s->next.ptr()) {
    tool::handle<shadow_def> node(new shadow_def(*s));
    // The copy constructor shares the source's next node. Cutting that link keeps the new list
    // from pointing into the old one; the following pass attaches its own copy.
    node->next = nullptr;
    if (transparent) node->color = shadow_transparent;
    if (tail)
      tail->next = node;
    else
      head = node;
    // A plain pointer is enough, since head or the previous node's next now holds the node.
    tail = node.ptr();
  }
  return head;
}

}  // namespace

// The base is built anew, not copied, because the copy is a separate resource with its own
// references.
shadow_def::shadow_def(const shadow_def& other)
    : tool::resource_x<shadow_def>(),
      kind(other.kind),
      offset_x(other.offset_x),
      offset_y(other.offset_y),
      blur(other.blur),
      spread(other.spread),
      color(other.color),
      next(other.next) {}

tool::handle<shadow_def> shadow_def::clone_list(const shadow_def* list) { return shadow_copy_list(list, false); }

tool::handle<shadow_def> shadow_def::clone_transparent(const shadow_def* list) { return shadow_copy_list(list, true); }

void shadow_def::interpolate(shadow_def* current, view* v, element* e, const shadow_def* from, const shadow_def* to,
                             double t) {
  // Stops at the end of the shortest list. kind is not written: it stays as cloned from from.
  for (; current && from && to; current = current->next.ptr(), from = from->next.ptr(), to = to->next.ptr()) {
    current->color = interpolate_color_words(from->color, to->color, t);
    interpolate_length(current->offset_x, v, e, from->offset_x, to->offset_x, t);
    interpolate_length(current->offset_y, v, e, from->offset_y, to->offset_y, t);
    interpolate_length(current->blur, v, e, from->blur, to->blur, t);
    interpolate_length(current->spread, v, e, from->spread, to->spread, t);
  }
}

shadow_def* shadow_def::from_value(const tool::value& v) {
  if (!is_object_value(v)) return nullptr;
  tool::resource* r = v.get_resource();
  // The type is checked before the cast, and a null resource gives null too. The pointer returned
  // is not an added reference.
  return is_shadow_list(r) ? static_cast<shadow_def*>(r) : nullptr;
}

}  // namespace html
