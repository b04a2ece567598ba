// The layered setting of windows and popups: the view's record and the native window's
// extended style change together.
#include "platform/windows/window.h"

namespace mswin {

void apply_layered_style(html::iwindow& w, bool on) {
  w.layered_style = on ? 1 : 0;
  if (!w.hwnd) return;
  LONG ex = GetWindowLongW(w.hwnd, GWL_EXSTYLE);
  SetWindowLongW(w.hwnd, GWL_EXSTYLE, on ? ex | WS_EX_LAYERED : ex & ~WS_EX_LAYERED);
}

void window::set_layered_style(bool on) { apply_layered_style(*this, on); }

}  // namespace mswin
