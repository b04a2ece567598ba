/*
 * Turns a DOM subtree into text in document order. edit_dump walks the nodes with its own stack
 * and puts the indentation and line end around what put_node writes for each. put_node does not
 * descend; it sends text, comment content and attribute values through put_units for quoting.
 */
#include "support/edit_dump.h"

#include <cstdio>
#include <vector>

#include "html/dom/element.h"
#include "html/markup/attribute_names.h"

namespace {

void put_units(std::string& out, tool::wchars units) {
  out += '"';
  for (char16_t c : units) {
    // The quote and the backslash are escaped too, so a quote in the text cannot pass for the
    // closing one.
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      out += char(c);
    } else {
      // An escape takes six characters and the terminating zero, seven of the eight bytes.
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04x", unsigned(c));
      out += code;
    }
  }
  out += '"';
}

void put_node(std::string& out, const html::node* n) {
  if (!n->is_element()) {
    if (n->is_comment()) out += '!';
    put_units(out, n->get_text_slice());
    return;
  }
  auto* e = static_cast<const html::element*>(n);
  tool::string tag = e->get_node_name();
  out.append(tag.c_str(), tag.length());
  for (const html::attribute_item& a : e->attributes.items) {
    tool::string name = html::attribute_name_of(a.name);
    out += ' ';
    out.append(name.c_str(), name.length());
    out += '=';
    put_units(out, a.value.to_slice());
  }
}

}  // namespace

std::string edit_dump(const html::node* root) {
  std::string out;
  if (!root) return out;
  // An explicit stack: edited trees may be thousands of levels deep.
  struct visit {
    const html::node* n;
    size_t depth;
  };
  std::vector<visit> pending{{root, 0}};
  while (!pending.empty()) {
    visit at = pending.back();
    pending.pop_back();
    out.append(2 * at.depth, ' ');
    put_node(out, at.n);
    out += '\n';
    if (!at.n->is_element()) continue;
    auto children = static_cast<const html::element*>(at.n)->children.to_slice();
    // Pushed last to first, so the first child is popped next and its whole subtree is written
    // before its sibling.
    for (size_t i = children.length; i-- > 0;) pending.push_back({children[i].ptr(), at.depth + 1});
  }
  return out;
}
