// A subtree as text for the fuzz targets that undo edits: tags and attributes with every text
// node's units, so that two trees with the same text split otherwise differ; a broken link
// stops the run.
#pragma once

#include <cstdlib>
#include <string>

#include "html/dom/element.h"

// The subtree as text, tags and attributes with every text node's units, and its links checked.
inline std::u16string shape(html::element* root) {
  std::u16string out;
  html::node_list pending{html::node_handle(root)};
  while (!pending.is_empty()) {
    html::node_handle n = pending.pop();
    if (!n->is_element()) {
      out += u'"';
      out.append(n->get_text_slice().start, n->get_text_slice().length);
      out += u'"';
      continue;
    }
    auto* e = static_cast<html::element*>(n.ptr());
    out += u'<' + std::u16string(1, char16_t(e->tag_id()));
    for (const html::attribute_item& a : e->attributes.items) out += char16_t(a.name) + std::u16string(a.value.to_slice().start, a.value.length());
    out += u'>';
    for (size_t i = e->children.length(); i-- > 0;) {
      html::node* c = e->children[i].ptr();
      if (c->parent() != e || c->get_index() != int32_t(i)) std::abort();
      pending.push(e->children[i]);
    }
  }
  return out;
}
