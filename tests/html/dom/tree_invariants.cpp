// The tree check walks from an explicit stack and remembers, for every node it met, the element
// whose children array held it first; a node met again is either held twice or, when it is an
// ancestor of the element holding it again, part of a cycle.
#include "html/dom/tree_invariants.h"

#include <unordered_set>
#include <vector>

#include "html/style/css_content.h"
#include "html/dom/dom_fixture.h"
#include "html/dom/element.h"
#include "html/dom/document_fragment.h"
#include "html/dom/node_table.h"

namespace dom_test {
namespace {

using html::element;
using html::node;

std::string name_of(const node* n) {
  if (!n) return "null";
  if (n->is_element()) return label(static_cast<const element*>(n));
  return (n->is_comment() ? "comment " : "text ") + describe(n);
}

class tree_check {
public:
  std::string run(node* root) {
    check_root(root);
    if (!root->is_element()) return faults_;
    pending_.push_back(static_cast<element*>(root));
    holder_.add(root, nullptr);
    while (!pending_.empty()) {
      element* e = pending_.back();
      pending_.pop_back();
      check_children(e);
      check_side_subtrees(e);
    }
    return faults_;
  }

private:
  void fault(const std::string& what) { faults_ += what + "\n"; }

  void check_root(node* root) {
    element* p = root->parent();
    // The parent links above the root must end.
    std::unordered_set<const node*> chain{root};
    for (element* up = p; up; up = up->parent())
      if (!chain.insert(up).second) {
        fault("the parent links above " + name_of(root) + " form a cycle");
        return;
      }
    int i = root->get_index();
    if (!p) {
      if (i != -1) fault("detached root " + name_of(root) + " has index " + std::to_string(i));
      return;
    }
    if (i == -1 || i == -2) return;
    if (p->child(i).ptr() != root)
      fault("root " + name_of(root) + " has index " + std::to_string(i) + " but is not that child of " + name_of(p));
  }

  // Whether a is e or one of the elements above e by the holders met so far.
  bool holds_above(const node* a, const element* e) const {
    for (const node* up = e; up;) {
      if (up == a) return true;
      element* const* holder = holder_.find(up);
      up = holder ? *holder : nullptr;
    }
    return false;
  }

  // Remembers a node met for the first time; reports it when it was met before. Where it was
  // met is written only for a fault: labels cost more than the whole check of a sound tree.
  template <class Where>
  bool first_meeting(node* c, element* e, const Where& where) {
    if (holder_.add(c, e)) return true;
    fault(where() + ": " + name_of(c) + (holds_above(c, e) ? " is an ancestor (cycle)" : " is held by two arrays"));
    return false;
  }

  void check_children(element* e) {
    bool synthetic = e->has_flag(html::flag::synthetic_structure);
    bool numbered = e->has_flag(html::flag::children_numbered);
    std::vector<element*>& element_children = element_children_;
    element_children.clear();
    for (int i = 0; i < e->child_count(); ++i) {
      node* c = e->children[size_t(i)].ptr();
      auto where = [&] { return "child " + std::to_string(i) + " of " + name_of(e); };
      if (!c) {
        fault(where() + " is null");
        continue;
      }
      if (!first_meeting(c, e, where)) continue;
      if (c->is_element()) {
        element_children.push_back(static_cast<element*>(c));
        pending_.push_back(static_cast<element*>(c));
      }
      bool pending_link = !c->is_element() && !c->parent() && c->get_index() == -1;
      if (pending_link) continue;
      if (c->parent() != e) fault(where() + ": parent link is " + name_of(c->parent()));
      if (c->get_index() != i) fault(where() + ": node index " + std::to_string(c->get_index()));
    }
    if (synthetic) return;
    if (!numbered) e->renumber_children();
    for (size_t k = 0; k < element_children.size(); ++k)
      if (element_children[k]->element_index_value != int32_t(k))
        fault("element child " + std::to_string(k) + " of " + name_of(e) + (numbered ? "" : " (renumbered)") +
              ": element index " + std::to_string(element_children[k]->element_index_value));
  }

  // A subtree linked to e without being one of its children: its root must carry the index
  // given and no parent link other than e.
  void check_side_subtree(element* e, element* side, int index, const char* what) {
    if (!side) return;
    auto where = [&] { return std::string(what) + " of " + name_of(e); };
    if (!first_meeting(side, e, where)) return;
    if (side->parent() && side->parent() != e) fault(where() + ": parent link is " + name_of(side->parent()));
    if (side->get_index() != index) fault(where() + ": index " + std::to_string(side->get_index()));
    pending_.push_back(side);
  }

  void check_side_subtrees(element* e) {
    if (tool::handle<html::document_fragment> f = e->template_content())
      check_side_subtree(e, f.ptr(), -2, "template content");
    if (html::css_content* g = e->generated()) {
      check_side_subtree(e, g->before.ptr(), -1, "::before");
      check_side_subtree(e, g->after.ptr(), -1, "::after");
      check_side_subtree(e, g->marker.ptr(), -1, "::marker");
      check_side_subtree(e, g->shade.ptr(), -1, "::shade");
    }
  }

  std::string faults_;
  std::vector<element*> pending_;
  std::vector<element*> element_children_;  // of the element being checked, kept for its capacity
  // every node met, with the element whose array held it first (none for the root)
  node_table<element*> holder_;
};

}  // namespace

std::string tree_faults(node* root) { return tree_check().run(root); }

::testing::AssertionResult tree_is_sound(node* root) {
  std::string faults = tree_faults(root);
  if (faults.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << faults << "in the tree\n" << dump(root);
}

}  // namespace dom_test
