// The Direct2D window: its cached surface and render mode, its size changes, and the frame
// class with the frame and dialog window procedure.
#include "platform/windows/d2d/window.h"

#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/layered_window_graphics.h"
#include "platform/windows/d2d/popup.h"
#include "platform/windows/d2d/text_analysis.h"
#include "platform/windows/d2d/text_prefetch.h"
#include "platform/windows/dispatcher.h"

namespace d2d {

namespace {

// The window's drawing surface is made on demand and thrown away freely. get_graphics builds it
// from the current render_mode and writes back the mode it obtained, while a change of layering or
// transparency drops it and posts an update, so a later get_graphics call builds one that fits.
// Messages arrive through frame_window_proc, which attaches the view on WM_CREATE and afterwards
// passes each message to the dispatcher and then to the host's procedure, if there is one.
ATOM frame_class_atom = 0;

// With no application object yet the window starts in mode 2, software drawing on WARP.
int window_initial_render_mode() {
  mswin::application* app = mswin::application::instance();
  return app ? app->backend_kind() : 2;
}

}  // namespace

ID2D1Factory* window_factory() {
  auto* app = dynamic_cast<application*>(mswin::application::instance());
  if (!app) return nullptr;
  return app->factory1() ? app->factory1() : app->factory();
}

window::window(const html::window_params& params) : mswin::window(params), render_mode(window_initial_render_mode()) {}

window::~window() { graphics_.reset(); }

tool::handle<mswin::popup> window::create_popup() { return tool::handle<mswin::popup>(new popup()); }

bool window::analyze_text_flow(html::element* block, html::tflow::text_flow& flow,
                               tool::slice<tool::handle<html::node>> nodes) {
  return d2d::analyze_text_flow(this, block, flow, nodes);
}

bool window::analyze_text_span(html::element* block, html::tflow::text_flow& flow,
                               tool::slice<html::tflow::text_span_piece> pieces) {
  return d2d::analyze_text_span(this, block, flow, pieces);
}

void window::start_text_prefetch(html::element* root) { text_prefetch::start(this, root); }

void window::end_text_prefetch() { text_prefetch::end(); }

window_graphics* window::get_graphics() {
  if (graphics_ || !hwnd) return graphics_.ptr();
  if (is_layered_style()) {
    // The argument is false only for hardware mode 3; modes 2, 1 and 0 all pass true.
    graphics_ = new layered_window_graphics_hdc(render_mode != 3);
    graphics_->resize(get_client_size());
    // Modes 1 and 0 are the layered step-downs; a new surface keeps them.
    if (render_mode >= 2) render_mode = graphics_->backend_kind();
    return graphics_.ptr();
  }
  bool transparent = tri_state_true(transparency);
  graphics_ = create_window_graphics(window_factory(), hwnd, transparent, render_mode);
  if (!graphics_) {
    // A second try in software. The mode drops to 2 even when this fails too, so a window that
    // began at 3 asks for 2 on its next call; the null surface is returned and the next call tries
    // again.
    graphics_ = create_window_graphics(window_factory(), hwnd, transparent, 2);
    render_mode = 2;
  } else {
    render_mode = graphics_->backend_kind();
  }
  return graphics_.ptr();
}

void window::set_layered_style(bool on) {
  mswin::window::set_layered_style(on);
  // Layered and plain windows use different surface classes, so the cached one cannot be kept.
  graphics_.reset();
  post_media_update();
}

void window::set_transparent(bool on) {
  transparency = on ? 1 : 0;
  graphics_.reset();
  post_media_update();
}

void window::on_size(gool::size size) {
  if (graphics_) graphics_->resize(size);
  // While the scroll bars change the client area the base's size handling is skipped, but the
  // surface still follows the new size and the window is updated.
  if (!updating_scrollbars) mswin::window::on_size(size);
  update_now();
}

const char* window::get_graphics_backend_name() const {
  if (render_mode == 3) return "direct2d";
  if (render_mode == 2) return "direct2d-warp";
  return "{unknown}";
}

const WCHAR* window::frame_class_name() { return u"Z-QUORN-FRAME"; }

bool window::register_frame_class() { return register_frame_class_named(frame_class_name(), frame_class_atom); }

bool window::register_frame_class_named(const WCHAR* name, ATOM& atom) {
  // The atom is per class name and stays 0 after a failed registration, so a later call tries
  // again; once it is set, no second brush is created.
  if (atom) return true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = frame_window_proc;
  wc.cbWndExtra = 8;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = CreateSolidBrush(RGB(255, 255, 255));
  wc.lpszClassName = name;
  atom = RegisterClassExW(&wc);
  return atom != 0;
}

LRESULT CALLBACK frame_window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CREATE) {
    auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    // The creation data arrives as a void pointer, so whoever creates the window must pass exactly
    // an html::view pointer. WM_CREATE ends here: neither the dispatcher nor the host sees it.
    if (auto* v = static_cast<html::view*>(create ? create->lpCreateParams : nullptr)) v->set_hwnd(hwnd);
    return 0;
  }
  tool::handle<html::view> v = html::view::from_hwnd(hwnd);
  auto* frame = dynamic_cast<mswin::frame_state*>(v.ptr());
  if (message == WM_DESTROY) {
    if (v && v->is_quit_on_destroy()) PostQuitMessage(0);
    // Cleared before the dispatch below, so that the host is no longer called for a window going
    // away.
    if (frame) {
      frame->host_proc = nullptr;
      frame->host_param = nullptr;
    }
  }
  int handled = 0;
  LRESULT result = mswin::dispatch_window_message(hwnd, message, wparam, lparam, &handled);
  // The window handle is asked for again because the dispatch may have detached or destroyed the
  // window. The host's result replaces the dispatcher's only when the host reports the message
  // handled.
  if (frame && frame->host_proc && v && v->get_hwnd()) {
    int host_handled = 0;
    LRESULT host_result = frame->host_proc(hwnd, message, wparam, lparam, frame->host_param, &host_handled);
    if (host_handled) {
      handled = 1;
      result = host_result;
    }
  }
  // WM_CLOSE never reaches DefWindowProcW, which would destroy the window by itself. During
  // creation the close is only noted; later, a dispatcher or host that marks it handled keeps the
  // window open.
  if (message == WM_CLOSE) {
    if (frame && frame->creating)
      frame->close_requested = true;
    else if (!handled && v)
      v->destroy_window();
    return 0;
  }
  return handled ? result : DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace d2d
