// The flush at the end of an input batch, after which the hover follows elements that moved
// under a resting pointer.
#include "html/view/input_batch_scope.h"

#include "html/view/view.h"

namespace html {

input_batch_scope::input_batch_scope(view* v, bool flush) : v(v), flush(flush) {}

input_batch_scope::~input_batch_scope() {
  // Only input itself (pointer, keys, timers, idle passes) brings the view up to date here; a
  // drain of posted work leaves its updates to the idle pass.
  if (flush) v->on_input_batch_end();
}

void view::on_input_batch_end() {
  if (destroying || rechecking_after_batch) return;
  if (!process_pending_updates() || !hover_element || !tristate_true(mouse_inside)) return;
  rechecking_after_batch = true;
  recheck_hover(true);
  rechecking_after_batch = false;
}

}  // namespace html
