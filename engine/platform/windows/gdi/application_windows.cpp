// The GDI+ application's windows: window objects for host-created windows, and frames with
// their native windows of the class "Z-QUORN-FRAME-gdi+" (a failed creation leaves no handle).
#include "platform/windows/gdi/application.h"
#include "platform/windows/gdi/window.h"

namespace gdi {

tool::handle<mswin::window> application::create_window_object(const html::window_params& params) {
  return tool::handle<mswin::window>(new window(params));
}

tool::handle<mswin::window> application::create_frame_window(const html::window_params& params) {
  tool::handle<frame_window> w(new frame_window(params));
  if (!w->create_window()) return nullptr;
  return w;
}

bool application::create_frame_window(tool::handle<html::view>& out, const html::window_params& params) {
  tool::handle<mswin::window> w = create_frame_window(params);
  out = w ? tool::handle<html::view>(w.ptr()) : tool::handle<html::view>();
  return bool(out);
}

}  // namespace gdi
