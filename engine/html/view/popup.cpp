// The popup window's element links: the shown element carries the window-root mark while a
// popup holds it.
#include "html/view/popup.h"

#include "html/dom/element.h"

namespace html {

namespace {

void mark_window_root(element* e, bool on) {
  if (!e) return;
  if (on) e->internal_flags |= flag::window_root;
  else e->internal_flags &= ~flag::window_root;
}

}  // namespace

popup::~popup() { mark_window_root(root.ptr(), false); }

void popup::set_root_element(element* e) {
  if (root.ptr() == e) return;
  mark_window_root(root.ptr(), false);
  root = e;
  mark_window_root(e, true);
}

void popup::set_anchor(element* e) { anchor = e; }

void popup::set_focus_return(element* e) { focus_return = e; }

element* popup::get_focus_return() const { return focus_return.ptr(); }

}  // namespace html
