// What a child window shows through where its root element paints no opaque rectangle: its
// parent's client area behind it, which the parent paints into a bitmap on WM_ERASEBKGND (or,
// when it erases nothing, WM_PRINTCLIENT). The copy is kept until the window's size changes.
#include "gool/bitmap.h"
#include "gool/dib32.h"
#include "html/dom/document.h"
#include "html/style/style.h"
#include "platform/windows/d2d/window.h"

namespace d2d {

namespace {

// The parent's picture behind the window, the size of its client area; null when it cannot be
// made.
tool::handle<gool::bitmap> capture_parent_background(HWND hwnd, gool::size size) {
  HWND parent = GetParent(hwnd);
  gool::dib32 dib(size.width, size.height);
  HDC dc = parent ? dib.dc() : nullptr;
  if (!dc || !dib.bits()) return nullptr;
  POINT origin{0, 0};
  MapWindowPoints(hwnd, parent, &origin, 1);
  RECT clip;
  GetClipBox(dc, &clip);
  int saved = SaveDC(dc);
  if (GetWindowLongW(parent, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) {
    // A mirrored parent measures from its right edge, and so must the bitmap.
    RECT window_rect;
    GetWindowRect(hwnd, &window_rect);
    origin = {window_rect.right, window_rect.top};
    ScreenToClient(parent, &origin);
    SetLayout(dc, LAYOUT_RTL);
  }
  SetViewportOrgEx(dc, clip.left - origin.x, clip.top - origin.y, nullptr);
  if (!SendMessageW(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0))
    SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  RestoreDC(dc, saved);
  return new gool::bitmap(dib, false);  // GDI leaves alpha undefined: the parent fills the area
}

}  // namespace

void window::draw_parent_background(gool::graphics* surface) {
  html::document* root = get_document();
  if (!is_child || !root || !root->get_style(this)->is_see_through()) return;
  gool::size size = get_client_size();
  if (!parent_background_ || parent_background_->get_size() != size)
    parent_background_ = capture_parent_background(get_hwnd(), size);
  if (parent_background_) surface->draw_image_in_rect_int(parent_background_.ptr(), {0, 0, size.width, size.height});
}

}  // namespace d2d
