// The input batch: a depth count on the view, and the flush at the end of the batch, after
// which the hover follows elements that moved under a resting pointer.
#include "html/view/input_batch_scope.h"

#include "html/view/view.h"

namespace html {

input_batch_scope::input_batch_scope(view* v, bool flush_even_when_nested) : v(v), flush_when_nested(flush_even_when_nested) {
  ++v->input_batch_depth;
}

input_batch_scope::~input_batch_scope() {
  // Only input itself (pointer, keys, timers, idle passes) brings the view up to date here; a
  // drain of posted work leaves its updates to the idle pass.
  --v->input_batch_depth;
  if (flush_when_nested) v->on_input_batch_end();
}

void view::on_input_batch_end() {
  if (destroying || rechecking_after_batch) return;
  if (!process_pending_updates() || !hover_element || !tristate_true(mouse_inside)) return;
  rechecking_after_batch = true;
  recheck_hover(true);
  rechecking_after_batch = false;
}

}  // namespace html
