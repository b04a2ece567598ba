// The layered setting of windows and popups: the view's record and the native window's
// extended style change together (the style only when it really changes).
#include "platform/windows/window.h"

namespace mswin {

void apply_layered_style(html::iwindow& w, bool on) {
  w.layered_style = on ? 1 : 0;
  if (!w.hwnd) return;
  LONG ex_style = GetWindowLongW(w.hwnd, GWL_EXSTYLE);
  LONG wanted = on ? ex_style | WS_EX_LAYERED : ex_style & ~LONG(WS_EX_LAYERED);
  if (wanted != ex_style) SetWindowLongW(w.hwnd, GWL_EXSTYLE, wanted);
}

}  // namespace mswin
