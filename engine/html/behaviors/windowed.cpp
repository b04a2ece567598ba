// A host's child window inside an element: see windowed.h.
#include "html/behaviors/windowed.h"

#include <windows.h>

#include "html/view/view.h"

namespace html::behavior {

namespace {

constexpr int windowed_child_kind = 4;

// A secondary window of the child kind: the popup rules leave it alone, and its geometry is
// the host window's, asked of the system (zero for a handle that is no longer a window).
class hosted_child_window final : public popup {
public:
  hosted_child_window(HWND native, element* e) {
    set_window_kind(windowed_child_kind);
    hwnd = native;
    // Not set_root_element: the element is shown by the view, not by a window of its own.
    root = e;
  }
  gool::point get_client_origin() override {
    POINT at{0, 0};
    ClientToScreen(hwnd, &at);
    return {at.x, at.y};
  }
  gool::size get_client_size() override {
    RECT r{};
    GetClientRect(hwnd, &r);
    return {r.right - r.left, r.bottom - r.top};
  }
  gool::point get_window_position() override {
    RECT r = window_rect();
    return {r.left, r.top};
  }
  gool::size get_window_size() override {
    RECT r = window_rect();
    return {r.right - r.left, r.bottom - r.top};
  }
  void update_rect(const gool::rect& area) override {
    RECT r{area.left, area.top, area.right, area.bottom};
    InvalidateRect(hwnd, area.is_empty() ? nullptr : &r, FALSE);
  }

private:
  RECT window_rect() const {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
  }
};

}  // namespace

windowed::windowed(view* v, HWND native, element* e) : entry(new hosted_child_window(native, e)), owner(v) {
  if (v) v->add_child_window(entry.ptr());
}

void windowed::detach(view*, element*) {
  entry->root = nullptr;
  if (tool::handle<view> v = owner.lock()) v->remove_child_window(entry.ptr());
}

}  // namespace html::behavior
