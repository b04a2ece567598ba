// The input batch: a depth count on the view, and the flush at the end of the batch.
#include "html/view/input_batch_scope.h"

#include "html/view/view.h"

namespace html {

input_batch_scope::input_batch_scope(view* v, bool flush_even_when_nested) : v(v), flush_when_nested(flush_even_when_nested) {
  ++v->input_batch_depth;
}

input_batch_scope::~input_batch_scope() {
  if (--v->input_batch_depth == 0 || flush_when_nested) v->on_input_batch_end();
}

}  // namespace html
