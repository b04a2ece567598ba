// The owner document a node answers, looked up again after each kind of move: lookups from below
// remember what they found, and no move may leave a stale answer behind.
#include <gtest/gtest.h>

#include <functional>

#include "html/dom/document.h"
#include "html/dom/dom_fixture.h"
#include "html/markup/tags.h"

namespace {

using html::document;
using html::element;
using html::element_handle;
using html::node;

tool::handle<document> owner_test_document() {
  return tool::handle<document>(new document(tool::wchars(u"file:///owner.htm"), html::tag::id_html));
}

// The nearest document up the parent links, found by climbing every level.
document* climbed_owner(const node* n) {
  for (element* p = n->parent(); p; p = p->parent())
    if (p->is_document()) return static_cast<document*>(p);
  return nullptr;
}

element* chain(element* top, int levels) {
  for (int i = 0; i < levels; ++i) {
    element_handle c(new element(html::tag::id_div));
    top->append_child(c, nullptr);
    top = c.ptr();
  }
  return top;
}

struct owner_world {
  tool::handle<document> first = owner_test_document();
  tool::handle<document> second = owner_test_document();
  element_handle detached{new element(html::tag::id_div)};
  element_handle top{new element(html::tag::id_body)};
  element* middle = nullptr;
  element* leaf = nullptr;
  // Linked to the leaf as its parent without being one of its children, as generated boxes are.
  element_handle side{new element(html::tag::id_div)};
  element_handle below_side{new element(html::tag::id_div)};

  owner_world() {
    first->append_child(top, nullptr);
    middle = chain(top.ptr(), 20);
    leaf = chain(middle, 20);
    side->set_parent_link(leaf);
    below_side->set_parent_link(side.ptr());
  }
};

TEST(OwnerDocument, answers_follow_every_move) {
  struct step {
    const char* name;
    std::function<void(owner_world&)> move;
  };
  const step steps[] = {
      {"as built", [](owner_world&) {}},
      {"middle moved to the second document", [](owner_world& w) { w.second->append_child(element_handle(w.middle), nullptr); }},
      {"middle moved under a detached element", [](owner_world& w) { w.detached->append_child(element_handle(w.middle), nullptr); }},
      {"detached element put in the first document", [](owner_world& w) { w.top->append_child(w.detached, nullptr); }},
      {"top removed, keeping its document link", [](owner_world& w) { w.top->remove_from_parent(false, nullptr); }},
      {"top back in the second document", [](owner_world& w) { w.second->append_child(w.top, nullptr); }},
      {"childless leaf moved, then given a child",
       [](owner_world& w) {
         element_handle moved(w.leaf);
         w.first->append_child(moved, nullptr);
         element_handle c(new element(html::tag::id_p));
         moved->append_child(c, nullptr);
         w.leaf = c.ptr();
         w.side->set_parent_link(w.leaf);
       }},
      {"second document framed inside the first", [](owner_world& w) { w.first->append_child(element_handle(w.second.ptr()), nullptr); }},
      {"side box's parent removed and released",
       [](owner_world& w) {
         element_handle gone(w.leaf);
         w.leaf = w.side.ptr();
         gone->remove_from_parent(true, nullptr);
       }},
  };
  owner_world w;
  for (const step& s : steps) {
    s.move(w);
    // Deepest first, so that the lookups above meet what the deeper ones remembered.
    for (const node* n : {static_cast<const node*>(w.below_side.ptr()), static_cast<const node*>(w.side.ptr()),
                          static_cast<const node*>(w.leaf), static_cast<const node*>(w.middle),
                          static_cast<const node*>(w.top.ptr())})
      EXPECT_EQ(n->get_owner_document(), climbed_owner(n)) << s.name;
  }
}

}  // namespace
