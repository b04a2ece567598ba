// The nearest common ancestor of two nodes, for the view (which elements the mouse or focus
// left and entered), the writers of ranges and the editors. The functions differ in the parent
// relation they climb and in their answer for equal inputs. Each input counts as the last
// entry of its own ancestor chain; chains without a shared entry answer null.
#pragma once

#include "html/dom/element.h"

namespace html {

class view;

// Parent links. Equal inputs give a's parent; a shared node that is no element gives its
// owner document.
element* common_ancestor_of_nodes(node* a, node* b);
// Layout parents. Equal inputs give a's layout parent.
element* common_layout_ancestor(node* a, node* b);
// Parent links. Equal inputs give a itself.
node* common_ancestor_a(node* a, node* b);
inline node* common_ancestor_b(node* a, node* b) { return common_ancestor_a(a, b); }
// Parent links. Equal inputs give a's parent.
element* common_parent_ancestor(node* a, node* b);
// Event parents (a popup root's owner, else the parent). Equal inputs give a's layout parent;
// null when either is null or does not belong to the view.
element_handle common_event_ancestor(view* v, element* a, element* b);

}  // namespace html
