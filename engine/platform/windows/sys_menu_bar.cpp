// The "sys-menu-bar" behavior on its window, the factories of the sys-menu family, and the
// window's routing of menu commands to the bar's items.
#include "html/dom/element.h"
#include "platform/windows/sys_menu.h"
#include "platform/windows/window.h"

namespace html::behavior {

bool sys_menu_bar_ctl::attach(view* v, element* e) {
  auto* w = dynamic_cast<mswin::window*>(v);
  HMENU current = nullptr;
  if (w) {
    w->menu_bar_element = e;
    if (w->get_hwnd()) current = GetMenu(w->get_hwnd());
  }
  if (current) menu = current;
  build(v, e);
  if (w && w->get_hwnd() && !current && menu) SetMenu(w->get_hwnd(), menu);
  return true;
}

void sys_menu_bar_ctl::detach(view* v, element*) {
  if (auto* w = dynamic_cast<mswin::window*>(v)) w->menu_bar_element.reset();
}

void register_sys_menu_factories() {
  register_ctl_factory("sys-menu", new sys_menu_ctl_factory());
  register_ctl_factory("sys-menu-bar", new sys_menu_bar_ctl_factory());
}

}  // namespace html::behavior

namespace mswin {

bool window::on_menu_command(WPARAM wparam, HWND) {
  html::element_handle bar(menu_bar_element.ptr());
  html::behavior::sys_menu_ctl* routing = html::behavior::find_sys_menu(bar.ptr());
  return routing && routing->route_command(this, wparam);
}

}  // namespace mswin
