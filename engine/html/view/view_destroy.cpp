// The end of a view's window: owned windows go, requests are aborted for good, hot keys are
// unregistered, window-level behaviors detach, the document is unloaded without asking, and
// the queues empty (waiters of dropped work stop waiting).
#include "html/behaviors/ctl.h"
#include "html/dom/document.h"
#include "html/view/view_registry.h"

namespace html {

void view::on_destroy() {
  {
    // Posting threads read it under the lock: from here on their work is dropped unrun.
    tool::auto_lock guard(lock);
    destroying = true;
  }
  if (is_quit_on_destroy())
    destroy_child_views(this);
  else
    destroy_unpinned_child_views(this);
  abort_pending_requests();
  // A popup owned by another view's window would otherwise outlive this view.
  close_all_popups();
  for (const tool::handle<hotkey>& k : hotkey_table.values()) unregister_hotkey(k->registration);
  hotkey_table.clear();
  tool::handle<document> d = current_document;
  for (tool::handle<ctl> c = window_behaviors; c; c = c->next) c->detach(this, d.ptr());
  window_behaviors = nullptr;
  int32_t saved_busy = busy_state;
  busy_state = 1;
  tool::handle<view> keep(this);
  unload_document(true);
  {
    tool::auto_lock guard(lock);
    posted_events.clear();
  }
  drop_posted_functors();
  clear_element_timers();
  if (host_delegate) host_delegate->view_destroyed(this);
  {
    tool::auto_lock guard(lock);
    host_delegate = nullptr;
  }
  debug_highlight = nullptr;
  hover_element.reset();
  modal_root.reset();
  restyle_root.reset();
  media_vars.clear();
  inline_popups.clear();
  busy_state = saved_busy;
}

}  // namespace html
