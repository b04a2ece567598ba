// The document's HEAD and BODY children, and the elements it keeps alive outside its tree.
#include "html/dom/document.h"
#include "html/markup/tags.h"

namespace html {

// Looks up HEAD and BODY among the document's direct children, and holds references to floating
// elements that its child list does not contain. The find calls only search; get_head and get_body
// append a missing element and remember it weakly.
element* document::find_child_with_tag(uint32_t t) const {
  for (const node_handle& c : children) {
    if (!c->is_element()) continue;
    auto* e = static_cast<element*>(c.ptr());
    if (e->tag_id() == t) return e;
  }
  return nullptr;
}

element* document::find_body_child() const { return find_child_with_tag(tag::id_body); }

element* document::find_head_child() const { return find_child_with_tag(tag::id_head); }

element* document::find_or_append_child(tool::weak_handle<element>& cache, uint32_t t) {
  if (element* e = cache.ptr()) return e;
  element* found = find_child_with_tag(t);
  if (!found) {
    element_handle made(new element(t));
    append_child(made, get_document_view());
    found = made.ptr();
  }
  cache = found;
  return found;
}

element* document::get_body() { return find_or_append_child(body, tag::id_body); }

element* document::get_head() { return find_or_append_child(head, tag::id_head); }

bool document::has_large_body() const {
  const element* b = find_body_child();
  // Exactly 64 direct children is not yet large, 65 is; a missing body gives false and is not
  // created.
  return b && b->children.length() > 64;
}

void document::adopt_floating_element(element* e) {
  if (!e) return;
  floating_elements.push(element_handle(e));
  e->set_index(-2);
  if (!e->parent()) {
    e->set_parent_link(this);
    e->set_parent(this);
  }
}

void document::collect_element_children(element_list& out) const {
  element::collect_element_children(out);
  // Collecting also prunes: an element that now belongs to another document loses its reference
  // here. Going backwards keeps removal from skipping entries: removing 1 of 0..2 shifts only 2,
  // already visited.
  for (size_t i = floating_elements.length(); i-- > 0;) {
    element* e = floating_elements[i].ptr();
    if (e->get_owner_document() == this)
      out.push(floating_elements[i]);
    else
      floating_elements.remove(i);
  }
}

}  // namespace html
