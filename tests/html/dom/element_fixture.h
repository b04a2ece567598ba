// What the element tests add to the DOM test support: trees built from descriptions as handles
// of their root, a deep chain linked directly, and a style that makes an element visible.
#pragma once

#include <string>
#include <string_view>

#include "html/dom/dom_fixture.h"
#include "html/dom/element.h"
#include "html/style/style.h"
#include "html/markup/tags.h"

namespace element_fixture {

using html::element;
using tool::handle;

// Steps an element walker to its end, its labels space separated; after the element labelled
// pass_after the walk is asked to pass over that element's subtree.
template <class Walker, class Label>
std::string walk_labels(Walker& w, Label label, const char* pass_after = "") {
  std::string out;
  element* e = nullptr;
  while (w.next(e)) {
    out += (out.empty() ? "" : " ") + label(e);
    if (label(e) == pass_after) w.skip_children = true;
  }
  return out;
}

inline handle<element> tree(std::string_view description) { return dom_test::build_element(description); }

inline element* find(const handle<element>& root, std::string_view id) { return dom_test::by_id(root.ptr(), id); }

// A chain of depth elements below root, each the only child of the one above; the bottom one is
// returned. Linked directly, so that building it walks nothing per level.
inline element* chain_below(element* root, int depth) {
  element* p = root;
  for (int i = 0; i < depth; ++i) {
    handle<element> c(new element(html::tag::id_div));
    c->set_parent_link(p);
    c->set_index(0);
    p->children.push(c);
    p = c.ptr();
  }
  return p;
}

// Displayed as a block, for the operations that need a visible element.
inline void show(element* e) {
  handle<html::style> s(new html::style());
  s->display = html::style::display_block;
  e->used_style = s;
}

}  // namespace element_fixture
