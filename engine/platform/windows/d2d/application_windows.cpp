// The Direct2D application's windows: window objects for host-created windows, and frame and
// dialog windows with their native windows, composition windows where the system has them and
// the setting allows them, and windows over a host's swap chain.
#include "api/engine_options.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/dx_window.h"
#include "platform/windows/d2d/window_direct.h"
#include "tool/os/os_version.h"
#include "tool/text/text_ops.h"

namespace d2d {

namespace {

// Builds the parameters for both URL overloads below, which differ in the kind they pass: 5 for a
// frame and 6 for a dialog. The address is stored as UTF-8.
html::window_params windows_params_for(tool::wchars url, const gool::rect& place, uint16_t kind) {
  html::window_params params = mswin::frame_window_params(place, false);
  params.kind = kind;
  params.url = tool::to_utf8_bom(url, false);
  return params;
}

// The handle owns the object before create_window runs, so the window is already counted while its
// native window is being made. Success is not reported here; windows_made tests the native window
// afterwards.
template <class Window>
tool::handle<Window> windows_create(const html::window_params& params) {
  tool::handle<Window> w(new Window(params));
  w->create_window();
  return w;
}

// The option is read at each creation, so a change to it affects the windows made later and leaves
// existing ones as they are.
bool composition_chosen() {
  return uses_composition_windows(engine_api::get_engine_option(engine_api::option::composition_windows),
                                  tool::get_os_version());
}

}  // namespace

// Makes the object alone, without create_window, because the native window comes from the host.
tool::handle<mswin::window> application::create_window_object(const html::window_params& params) {
  return tool::handle<mswin::window>(new window(params));
}

tool::handle<mswin::window> application::create_dx_window(const html::window_params& params,
                                                           IDXGISwapChain* swap_chain) {
  return tool::handle<mswin::window>(new dx_window(params, swap_chain));
}

tool::handle<mswin::window> application::create_frame_window(const html::window_params& params) {
  if (composition_chosen()) return windows_create<direct_frame_window>(params);
  return windows_create<frame_window>(params);
}

tool::handle<mswin::window> application::create_dialog_window(const html::window_params& params) {
  if (composition_chosen()) return windows_create<direct_dialog_window>(params);
  return windows_create<dialog_window>(params);
}

namespace {

// The output is overwritten in both cases: with the view when its native window exists, otherwise
// with null, so a view the caller held there before is let go.
bool windows_made(tool::handle<html::view>& out, const tool::handle<mswin::window>& w) {
  out = w && IsWindow(w->get_hwnd()) ? tool::handle<html::view>(w.ptr()) : tool::handle<html::view>();
  return bool(out);
}

}  // namespace

bool application::create_frame_window(tool::handle<html::view>& out, const html::window_params& params) {
  return windows_made(out, create_frame_window(params));
}

bool application::create_dialog_window(tool::handle<html::view>& out, const html::window_params& params) {
  return windows_made(out, create_dialog_window(params));
}

tool::handle<tool::resource> application::create_frame_window(tool::wchars url, const gool::rect& place) {
  return create_frame_window(windows_params_for(url, place, 5));
}

tool::handle<tool::resource> application::create_dialog_window(tool::wchars url, const gool::rect& place, void* owner) {
  html::window_params params = windows_params_for(url, place, 6);
  params.parent_hwnd = static_cast<HWND>(owner);
  // A null owner leaves use_parent_hwnd false, so the null handle in parent_hwnd is not taken for
  // a chosen parent.
  params.use_parent_hwnd = owner != nullptr;
  return create_dialog_window(params);
}

}  // namespace d2d
