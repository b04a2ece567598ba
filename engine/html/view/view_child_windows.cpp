// The list entries of the host's child windows that elements stand for. They share the list of
// popups, whose rules pass them by (they are of the child kind), and are placed at once.
#include "html/view/popup.h"
#include "html/view/view.h"

namespace html {

void view::add_child_window(popup* w) {
  {
    tool::auto_lock guard(pending_lock);
    popups.push(tool::handle<popup>(w));
  }
  move_child_windows();
}

void view::remove_child_window(popup* w) {
  tool::handle<popup> hold(w);
  tool::auto_lock guard(pending_lock);
  for (size_t i = 0; i < popups.length(); ++i)
    if (popups[i].ptr() == w) {
      popups.remove(i);
      return;
    }
}

}  // namespace html
