// Taking the children out of a fragment: they move to the caller's list unlinked, and the
// fragment is left empty.
#include "html/dom/document_fragment.h"

#include <utility>

namespace html {

document_fragment::~document_fragment() { owner.reset(); }

const void* document_fragment::fragment_type_id() {
  static const char id = 0;
  return &id;
}

bool document_fragment::is_of_type(const void* id) const {
  return id == fragment_type_id() || detached_element::is_of_type(id);
}

bool document_fragment::take_children(node_list& out) {
  std::swap(children, out);
  for (const node_handle& c : out) c->clear_links();
  internal_flags &= ~flag::children_numbered;
  return true;
}

}  // namespace html
