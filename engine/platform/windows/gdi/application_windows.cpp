// The GDI+ application's windows: window objects for host-created windows, and frames and
// dialogs with their native windows of the class "Z-QUORN-FRAME-gdi+" (a failed creation
// leaves no handle).
#include "platform/windows/gdi/application.h"
#include "platform/windows/gdi/window.h"

namespace gdi {

tool::handle<mswin::window> application::create_window_object(const html::window_params& params) {
  return tool::handle<mswin::window>(new window(params));
}

namespace {

template <class Window>
tool::handle<mswin::window> gdi_window_made(const html::window_params& params) {
  tool::handle<Window> w(new Window(params));
  if (!w->create_window()) return nullptr;
  return w;
}

bool view_made(tool::handle<html::view>& out, const tool::handle<mswin::window>& w) {
  out = w ? tool::handle<html::view>(w.ptr()) : tool::handle<html::view>();
  return bool(out);
}

}  // namespace

tool::handle<mswin::window> application::create_frame_window(const html::window_params& params) {
  return gdi_window_made<frame_window>(params);
}

bool application::create_frame_window(tool::handle<html::view>& out, const html::window_params& params) {
  return view_made(out, create_frame_window(params));
}

bool application::create_dialog_window(tool::handle<html::view>& out, const html::window_params& params) {
  return view_made(out, gdi_window_made<dialog_window>(params));
}

}  // namespace gdi
