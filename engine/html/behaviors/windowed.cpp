// A host's child window inside an element: see windowed.h.
#include "html/behaviors/windowed.h"

#include "html/view/view.h"

namespace html::behavior {

namespace {

constexpr int child_window_kind = 4;

// A secondary window of the child kind: the popup rules leave it alone.
class hosted_child_window final : public popup {
public:
  hosted_child_window(HWND native, element* e) {
    set_window_kind(child_window_kind);
    hwnd = native;
    // Not set_root_element: the element is shown by the view, not by a window of its own.
    root = e;
  }
};

}  // namespace

windowed::windowed(view* v, HWND native, element* e) : entry(new hosted_child_window(native, e)), owner(v) {
  if (v) v->add_child_window(entry.ptr());
}

void windowed::on_detached(view*, element*) {
  entry->root = nullptr;
  if (tool::handle<view> v = owner.lock()) v->remove_child_window(entry.ptr());
}

}  // namespace html::behavior
