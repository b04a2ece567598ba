// The view's chain of window-level behaviors, in the order they were added.
#include <windows.h>

#include "html/behaviors/ctl.h"
#include "html/behaviors/window_frame_ctl.h"
#include "html/dom/document.h"
#include "html/view/view.h"

namespace html {

// The chain is singly linked: window_behaviors holds the first ctl and each next handle holds the
// one after it. A ctl is attached before it is linked and detached while still linked, both with
// the current document.
void view::add_window_ctl(ctl* c) {
  if (!c) return;
  tool::handle<ctl> keep(c);
  c->attach(this, get_document());
  c->next = nullptr;
  if (!window_behaviors) {
    window_behaviors = c;
    return;
  }
  ctl* last = window_behaviors.ptr();
  while (last->next) last = last->next.ptr();
  last->next = c;
}

void view::remove_window_ctl(ctl* c) {
  // link points at the handle that holds c, so the head and a later ctl are unlinked by the same
  // assignment.
  tool::handle<ctl>* link = &window_behaviors;
  while (*link && link->ptr() != c) link = &(*link)->next;
  if (!*link) return;
  // Overwriting *link drops the chain's reference; this one keeps c alive until its next is
  // cleared.
  tool::handle<ctl> keep(c);
  c->detach(this, get_document());
  *link = c->next;
  c->next = nullptr;
}

void view::remove_window_ctl_by_name(tool::chars name) {
  // Returning at once matters: the removal clears c->next, so the walk could not go on from it.
  for (ctl* c = window_behaviors.ptr(); c; c = c->next.ptr())
    if (c->get_name() == name) return remove_window_ctl(c);
}

bool view::enable_window_frame(int kind) {
  // Removing the old frame first keeps repeated calls from stacking frames; kind 0 stops there.
  remove_window_ctl_by_name(tool::chars("window-frame"));
  if (kind != 0) add_window_ctl(new behavior::window_frame_ctl());
  return true;
}

int view::get_metric(int index) { return GetSystemMetrics(index); }

bool view::notify_window_ctls(method_params& call) {
  tool::handle<view> keep(this);
  return visit_behaviors(window_behaviors, [&](ctl* c) {
    return (c->subscriptions & ctl::subscription_methods) && c->call_method(this, nullptr, call);
  });
}

}  // namespace html
