// The idle pass the window runs when it wakes: the pending restyle, the drain of posted work
// inside one input batch, and the thread dispatcher's work; and the count of pending work from
// which the window decides how to wake itself.
#include "html/dom/element.h"
#include "html/view/input_batch_scope.h"
#include "html/view/view.h"

namespace html {

size_t view::count_pending() {
  size_t count;
  {
    tool::auto_lock guard(lock);
    count = posted_events.length() + posted_functors.length();
  }
  if (has_pending_async_work()) ++count;
  return count;
}

bool view::has_pending_async_work() { return dispatcher && dispatcher->has_pending_work(); }

bool view::run_pending_async_work() { return dispatcher && dispatcher->pump(); }

void view::style_restyle_root() {
  element_handle root(restyle_root.ptr());
  if (!root) return;
  restyle_root.reset();
  root->update_state_styles(this);
}

bool view::process_pending_updates() {
  // The flush styles the root itself once its items have dropped what they restyle.
  if (!updates.has_pending()) style_restyle_root();
  if (!updates.has_pending()) return false;
  updates.flush(this);
  return !updates.laid_out.is_empty();
}

bool view::on_idle() {
  process_pending_updates();
  if (count_pending() != 0) {
    input_batch_scope batch(this, true);
    drain_posted(true);
    if (run_pending_async_work()) schedule_idle_locked();
  }
  return count_pending() == 0;
}

bool view::do_idle() {
  if (destroying) return true;
  tool::handle<view> keep(this);
  return on_idle();
}

}  // namespace html
