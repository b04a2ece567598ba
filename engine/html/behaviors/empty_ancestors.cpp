// Removing emptied ancestors with recorded deletions.
#include "html/behaviors/empty_ancestors.h"

#include "html/behaviors/atomic_edits.h"

namespace html::behavior {

void remove_empty_ancestors(view* v, editing_ctx& ctx, action* a, element* e) {
  element_handle current(e);
  element* root = ctx.get_root();
  while (current && current.ptr() != root && current->parent() && is_blank_element(current.ptr())) {
    element_handle parent(current->parent());
    delete_node::exec(v, ctx, a, current.ptr());
    current = parent;
  }
}

}  // namespace html::behavior
