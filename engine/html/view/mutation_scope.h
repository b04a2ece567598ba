// Groups DOM changes of an element: while the scope is open the changes record their flags on
// the view, and the children-changed report follows when the outermost scope with flags ends.
#pragma once

#include "html/view/view.h"

namespace html {

class mutation_scope {
public:
  mutation_scope(view* v, element* e) : target(v) {
    // Nested scopes on one element share its entry.
    if (!v || v->top_mutation_scope().element.ptr() == e) return;
    v->push_mutation_scope({element_handle(e), 0});
    pushed = true;
  }
  ~mutation_scope() {
    if (pushed) target->pop_mutation_scope();
  }
  mutation_scope(const mutation_scope&) = delete;
  mutation_scope& operator=(const mutation_scope&) = delete;

private:
  view* target;
  bool pushed = false;
};

}  // namespace html
