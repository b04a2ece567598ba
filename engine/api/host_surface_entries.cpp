// Windows rendering into what a host hands in. The host's object is asked for the interface the
// entry needs, so that anything else answers 0; the drawing runs on the window's thread.
#include <d2d1.h>
#include <dxgi.h>

#include "api/entry_frame.h"
#include "api/host_surface_entries.h"
#include "api/window_work.h"
#include "html/dom/document.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/dx_surface_graphics.h"
#include "platform/windows/d2d/ext_graphics.h"
#include "platform/windows/d2d/window.h"
#include "platform/windows/frame.h"
#include "tool/os/com_asset.h"

namespace engine_api {

namespace {

// The host's object as the interface; empty when it has none.
template <class T>
com::asset<T> ask_for(IUnknown* given, REFIID id) {
  com::asset<T> face;
  if (given) given->QueryInterface(id, face.target_void());
  return face;
}

// Work on the Direct2D window that the handle names: 0 for an unknown window or another kind.
template <class F>
int32_t on_direct2d_window(trovex_window window, F&& work) {
  tool::handle<html::view> v = resolve_window(window);
  if (!v) return 0;
  return run_window_work(v.ptr(), 0, [v, w = std::forward<F>(work)]() mutable {
    auto* d2d_window = dynamic_cast<d2d::window*>(v.ptr());
    return d2d_window ? int32_t(w(*d2d_window)) : int32_t(0);
  });
}

void run_animation_steps(d2d::window& w) {
  if (w.has_animations()) w.check_visibility();
}

}  // namespace

int32_t draw_to_host_target(trovex_window window, ID2D1RenderTarget* given) {
  com::asset<ID2D1RenderTarget> target = ask_for<ID2D1RenderTarget>(given, IID_ID2D1RenderTarget);
  if (!target) return 0;
  return on_direct2d_window(window, [target](d2d::window& w) {
    tool::handle<d2d::ext_graphics> surface(new d2d::ext_graphics(target.ptr()));
    return w.draw_with_graphics(surface.ptr(), {});
  });
}

int32_t attach_to_swap_chain(trovex_window host, IDXGISwapChain* given) {
  // The host's window, of this thread, that shows no engine window yet.
  if (!IsWindow(host) || GetWindowThreadProcessId(host, nullptr) != GetCurrentThreadId() || html::view::from_hwnd(host))
    return 0;
  com::asset<IDXGISwapChain> swap_chain = ask_for<IDXGISwapChain>(given, IID_IDXGISwapChain);
  auto* app = dynamic_cast<d2d::application*>(mswin::application::instance());
  if (!swap_chain || !app) return 0;
  html::window_params params = mswin::frame_window_params({}, false);
  if (GetWindowLongW(host, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) params.rtl = 1;
  tool::handle<mswin::window> made = app->create_dx_window(params, swap_chain.ptr());
  if (!made) return 0;
  made->set_hwnd(host);
  made->apply_creation_params(params);
  made->reset_resolution();
  return 1;
}

int32_t draw_to_swap_chain(trovex_window window, trovex_handle element, int32_t front) {
  tool::handle<html::element> e;
  if (element && !(e = resolve_element(element))) return 0;
  return on_direct2d_window(window, [e, front](d2d::window& w) {
    if (e) return e->get_document_view() == &w && w.render_frame(e.ptr(), front != 0);
    run_animation_steps(w);
    html::view::tick_thread_views();
    w.do_idle();
    html::element* root = w.get_document();
    return root && w.render_frame(root, false);
  });
}

int32_t draw_to_surface(trovex_window window, trovex_handle element, IDXGISurface* given) {
  com::asset<IDXGISurface> surface = ask_for<IDXGISurface>(given, IID_IDXGISurface);
  if (!surface) return 0;
  tool::handle<html::element> e = resolve_element(element);
  return on_direct2d_window(window, [e, surface](d2d::window& w) {
    tool::handle<d2d::dx_surface_graphics> g = d2d::dx_surface_graphics::create(d2d::window_factory(), surface.ptr());
    if (!g) return false;
    run_animation_steps(w);
    html::element* painted = e ? e.ptr() : w.get_document();
    return painted && w.paint_window(painted, g.ptr());
  });
}

}  // namespace engine_api
