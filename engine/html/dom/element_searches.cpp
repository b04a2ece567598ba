// Searches of the tree by id, tag, "for" and name. Subtrees are walked in document order from an
// explicit stack, and the outward searches climb the parent links in a loop, so that the depth
// of a tree never reaches the machine stack.
#include "html/markup/attribute_names.h"
#include "html/dom/element.h"

namespace html {
namespace {

using element_test = tool::function_ref<bool(const element*)>;

bool attribute_equals(const element* e, uint32_t name, tool::wchars text) {
  const attribute_item* item = e->attributes.find(name);
  return item && item->value.to_slice() == text;
}

// The first element, in document order, of root's subtree (root itself only when include_self)
// that passes the test; child documents and their subtrees are passed over when skip_documents.
element* first_in_subtree(element* root, bool include_self, bool skip_documents, element_test test) {
  if (include_self && test(root)) return root;
  tool::array<element*> pending;
  auto push_children = [&](element* e) {
    for (size_t i = e->children.length(); i-- > 0;) {
      node* c = e->children[i].ptr();
      if (c->is_element() && !(skip_documents && c->is_document())) pending.push(static_cast<element*>(c));
    }
  };
  push_children(root);
  while (!pending.is_empty()) {
    element* e = pending.pop();
    if (test(e)) return e;
    push_children(e);
  }
  return nullptr;
}

// The nearest element around start that passes the test: start itself; with an excluded child,
// start's other children's subtrees; then the same from start's parent with start excluded, up
// to the root. A search whose start is its excluded child covers start's subtree only.
element* first_around(element* start, const element* excluded, element_test test) {
  for (element* e = start; e;) {
    if (test(e)) return e;
    if (excluded)
      for (const node_handle& c : e->children) {
        if (c.ptr() == excluded || !c->is_element()) continue;
        if (element* found = first_in_subtree(static_cast<element*>(c.ptr()), true, false, test)) return found;
      }
    if (e == excluded) break;
    excluded = e;
    e = e->parent();
  }
  return nullptr;
}

}  // namespace

element* element::find_by_id_in_subtree(tool::wchars id, bool include_self, bool skip_documents) {
  return first_in_subtree(this, include_self, skip_documents,
                          [&](const element* e) { return attribute_equals(e, attribute::id_id, id); });
}

element* element::find_by_tag(uint32_t wanted, bool include_self, bool skip_documents) {
  wanted = normal_tag(wanted);
  return first_in_subtree(this, include_self, skip_documents, [&](const element* e) { return e->tag_id() == wanted; });
}

element* element::find_by_for_attribute(tool::wchars text, const element* excluded) {
  return first_around(this, excluded, [&](const element* e) { return attribute_equals(e, attribute::id_for, text); });
}

element* element::find_by_id_excluding(tool::wchars text, const element* excluded, bool with_name) {
  return first_around(this, excluded, [&](const element* e) {
    return attribute_equals(e, attribute::id_id, text) || (with_name && attribute_equals(e, attribute::id_name, text));
  });
}

}  // namespace html
