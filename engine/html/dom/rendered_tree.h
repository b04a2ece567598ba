// Steps through the rendered elements under a root: the children and siblings that layout
// places (generated content included), climbing through layout parents, never above the root.
#pragma once

namespace html {

class element;

namespace rendered_tree {

// The first rendered child, else next_skipping.
element* next(const element* e, const element* root);
// The next rendered sibling of the element or of its nearest layout ancestor below the root;
// null once the root is reached.
element* next_skipping(const element* e, const element* root);
// The mirror of next: the last rendered child, else prev_skipping.
element* prev(const element* e, const element* root);
element* prev_skipping(const element* e, const element* root);

}  // namespace rendered_tree
}  // namespace html
