// The consistency rules every tree edit keeps, checked over a whole subtree:
// - every child's parent link is the element whose children hold it, and its node index is its
//   position there;
// - every element child's element index is its ordinal among the element children: at once when
//   the parent's children are numbered, else after the parent renumbers them (the check asks it
//   to, so it changes the numbering state of the tree it reads);
// - every node is held by at most one children array, and no element holds an ancestor.
// States the tree is allowed to be in on purpose are accepted:
// - a text child with no parent link at all and index -1: element::set_text without a view
//   leaves its new text so until the element is next attached;
// - a synthetic-structure element never renumbers its children lazily, so their element
//   indexes are not read (their node indexes are, and must be right after every edit);
// - a template's content fragment is linked to the template with index -2 without being one of
//   its children, and generated-content elements are linked to their owner with index -1; both
//   are checked as subtrees of their own;
// - a root with no parent has index -1; a root with a parent either sits in that parent's
//   children at its index or has index -1 (removed, linked to its former document) or -2.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace html {
class node;
}

namespace dom_test {

// The faults found, one per line; empty when the tree is sound.
std::string tree_faults(html::node* root);

// For EXPECT_TRUE: the faults, with a dump of the tree, when there are any.
::testing::AssertionResult tree_is_sound(html::node* root);

}  // namespace dom_test
