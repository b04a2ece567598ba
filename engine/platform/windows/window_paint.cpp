// The paint entry of every back end's window: the frame work that is due, then the paint
// rectangle rendered between BeginPaint and EndPaint, unmirrored in a right-to-left window.
#include "html/dom/document.h"
#include "platform/windows/window.h"

namespace mswin {

void window::on_paint() {
  on_animation_frame();
  html::view::tick_thread_views();
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc && !is_destroying_window() && !no_paint) {
    if (GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) SetLayout(dc, 0);
    render_rect(dc, {ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom});
  }
  EndPaint(hwnd, &ps);
  dirty_area = {};
}

void window::notify_surface_lost() {
  if (html::document* root = get_document()) root->notify_resolution_change(this);
}

}  // namespace mswin
