// The window's text-input services: the input method follows the focus element (attached with
// its content box as the candidate area, or detached), and the touch keyboard comes up for
// elements that take text unless the host takes the notice.
#include "html/dom/element.h"
#include "platform/windows/touch_keyboard.h"
#include "platform/windows/window.h"

namespace mswin {

bool window::enable_ime(bool on) {
  html::element* focus = focus_element.ptr();
  if (on && focus) {
    gool::rect box = focus->content_box(this, 0);
    gool::point at = focus->get_position_in_view(this);
    return ime.attach_at(*this, {box.left + at.x, box.top + at.y, box.right + at.x, box.bottom + at.y});
  }
  ime.complete_composition(*this);
  ImmAssociateContextEx(get_hwnd(), nullptr, 0);
  return false;
}

bool window::notify_text_input(html::element* e, tool::wchars text) {
  if (qjs::xview::notify_text_input(e, text)) return true;
  if (text.length > 0 && text[0] == 1) show_touch_keyboard();
  else close_touch_keyboard();
  return true;
}

}  // namespace mswin
