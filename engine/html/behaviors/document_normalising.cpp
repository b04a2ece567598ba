// Normalising a document loaded into the rich-text editor. The stray head elements are found
// by selector anywhere below the document and moved in document order; the document's other
// children keep their order at the end of the body; texts left side by side are joined, so
// that the editor finds one text per run.
#include "html/behaviors/document_normalising.h"

#include "html/dom/document.h"
#include "html/dom/selector_query.h"
#include "html/dom/text.h"
#include "html/dom/tree_walker.h"
#include "html/markup/tags.h"

namespace html::behavior {

namespace {

bool is_document_structure_child(const node* n, const element* head, const element* body) {
  return n == head || n == body || n->is_comment() || (n->is_text() && n->is_blank());
}

// Each head element outside the head, with a blank text that follows it.
node_list stray_head_elements(view* v, element* d, element* head) {
  node_list found;
  select_each(v, d, u"style,link,meta,title,base", [&](element* e) {
    if (head && e->is_inside(head, false)) return false;
    found.push(node_handle(e));
    node* next = e->get_next_sibling();
    if (next && next->is_text() && next->is_blank()) found.push(node_handle(next));
    return false;
  });
  return found;
}

void join_neighbouring_texts(view* v, element* d) {
  tree_walker walk(d);
  for (node_handle n; walk.next(n);) {
    if (!n->is_text()) continue;
    auto* t = static_cast<text*>(n.ptr());
    while (node* next = t->get_next_sibling()) {
      if (!next->is_text()) break;
      tool::ustring joined(t->get_text_slice());
      joined += next->get_text_slice();
      t->set_text(joined.to_slice(), v);
      next->remove_from_parent(true, v);
    }
  }
}

}  // namespace

bool normalise_document(view* v, element* editor_element) {
  element* first = editor_element ? editor_element->get_first_element_child() : nullptr;
  if (!first || !first->is_document()) return false;
  element_handle d(first);
  element_handle head(select_first(v, d.ptr(), u"head", false, false));
  element_handle body(select_first(v, d.ptr(), u"body", false, false));
  node_list stray = stray_head_elements(v, d.ptr(), head.ptr());
  bool needed = !stray.is_empty() || !body;
  for (const node_handle& c : d->children) needed = needed || !is_document_structure_child(c.ptr(), head.ptr(), body.ptr());
  if (!needed) {
    body->normalize_content(v);
    return false;
  }
  for (const node_handle& n : stray) n->remove_from_parent(true, v);
  if (head) head->remove_from_parent(true, v);
  if (body) body->remove_from_parent(true, v);
  node_list rest;
  rest.assign(d->children.to_slice());
  for (size_t i = rest.length(); i-- > 0;) rest[i]->remove_from_parent(true, v);
  if (!stray.is_empty() && !head) head = new element(tag::id_head);
  if (head) {
    d->append_child(node_handle(head.ptr()), v);
    if (!stray.is_empty()) head->append_children(stray.to_slice(), v);
  }
  if (!body) body = new element(tag::id_body);
  d->append_child(node_handle(body.ptr()), v);
  body->append_children(rest.to_slice(), v);
  join_neighbouring_texts(v, d.ptr());
  body->normalize_content(v);
  return true;
}

}  // namespace html::behavior
