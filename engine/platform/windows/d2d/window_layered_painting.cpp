// Whole-surface paints of a Direct2D window: the layered paint, whose picture reaches the
// screen through the target's GDI device context and UpdateLayeredWindow, and the frame render
// of host-driven windows. Until the first frame is complete, frames are cleared with a trace of
// alpha and the layered one is read back: a picture that reads back empty means the target
// draws nothing GDI can see, and the render mode steps down (3, 2, 1, then 0 stops). A paint
// that cannot finish in three attempts answers false and asks for a repaint from the next idle
// pass, as render_to_window does.
#include <algorithm>

#include "gool/dib32.h"
#include "html/dom/document.h"
#include "html/view/view_callback.h"
#include "platform/windows/d2d/painting_scope.h"
#include "platform/windows/d2d/window.h"
#include "platform/windows/gdi/layered_update.h"

namespace d2d {

namespace {

constexpr int frame_attempts = 3;
// The first-frame probe reads at most this many pixels each way.
constexpr int probe_side = 10;

enum class probe_result { drawn, empty, unavailable };

// Whether any byte of the top-left corner of what the device context holds is non-zero.
probe_result probe_first_frame(HDC dc, gool::size size) {
  int width = std::min(size.width, probe_side), height = std::min(size.height, probe_side);
  gool::dib32 probe(width, height);
  if (!probe.bits() || !probe.dc()) return probe_result::unavailable;
  if (!BitBlt(probe.dc(), 0, 0, width, height, dc, 0, 0, SRCCOPY)) return probe_result::empty;
  const uint8_t* bytes = probe.bits();
  bool any = std::any_of(bytes, bytes + size_t(probe.stride()) * size_t(height), [](uint8_t b) { return b != 0; });
  return any ? probe_result::drawn : probe_result::empty;
}

}  // namespace

struct window::frame_attempt {
  enum class outcome { drawn, failed, no_surface, no_target } what = outcome::drawn;
  HRESULT hr = S_OK;
  // The first-frame probe read back nothing (or could not be made).
  bool probe_failed = false;
};

void window::notify_host_of_paint_failure() {
  if (html::view_callback* host = get_host_delegate(nullptr)) host->paint_failed(this);
}

ID2D1RenderTarget* window::begin_whole_frame(window_graphics* surface, gool::size size, bool clear) {
  ID2D1RenderTarget* target = surface->target();
  if (!target) return nullptr;
  target->BeginDraw();
  surface->clip_box = {0, 0, size.width, size.height};
  if (html::document* root = get_document()) root->ensure_layout(this);
  D2D1_RECT_F all{0, 0, float(size.width), float(size.height)};
  target->PushAxisAlignedClip(&all, D2D1_ANTIALIAS_MODE_ALIASED);
  if (clear) {
    // Never fully transparent before the first frame is complete.
    D2D1_COLOR_F first{0, 0, 0, 0.01f}, later{0, 0, 0, 0};
    target->Clear(tri_state_true(first_frame) ? &later : &first);
  }
  return target;
}

window::frame_attempt window::layered_attempt(gool::size size) {
  frame_attempt result;
  window_graphics* surface = get_graphics();
  if (!surface) return {frame_attempt::outcome::no_surface};
  tool::handle<window_graphics> hold(surface);
  painting_scope scope(*this, surface);
  ID2D1RenderTarget* target = begin_whole_frame(surface, size, true);
  if (!target) return {frame_attempt::outcome::no_target};
  paint(nullptr, true);
  target->PopAxisAlignedClip();
  com::asset<ID2D1GdiInteropRenderTarget> interop;
  target->QueryInterface(IID_ID2D1GdiInteropRenderTarget, interop.target_void());
  if (!interop) {
    target->EndDraw(nullptr, nullptr);
    return {frame_attempt::outcome::no_surface};
  }
  HDC dc = nullptr;
  if (SUCCEEDED(interop->GetDC(D2D1_DC_INITIALIZE_MODE_COPY, &dc))) {
    bool update = true;
    if (!tri_state_true(first_frame)) {
      probe_result probe = probe_first_frame(dc, size);
      result.probe_failed = probe != probe_result::drawn;
      if (probe == probe_result::drawn) update_rect({});
      update = probe != probe_result::unavailable;
    }
    if (update) gdi::layered_update({size.width, size.height}).apply(hwnd, dc);
    interop->ReleaseDC(nullptr);
  }
  result.hr = target->EndDraw(nullptr, nullptr);
  if (FAILED(result.hr) || result.probe_failed) result.what = frame_attempt::outcome::failed;
  return result;
}

bool window::step_down_after(HRESULT hr) {
  notify_surface_lost();
  graphics_.reset();
  if (hr == D2DERR_RECREATE_TARGET) {
    dirty_area = {};
    return true;
  }
  if (render_mode < 1 || render_mode > 3) return false;
  --render_mode;
  return render_mode > 0;
}

bool window::render_layered() {
  if (!is_shown()) {
    reset_graphics();
    return false;
  }
  gool::size size = get_client_size();
  if (size.width <= 0 || size.height <= 0 || !get_document()) return false;
  if (size != client_size) html::view::on_size(size);
  update(false);
  frame_attempt last;
  for (int attempt = 0; attempt < frame_attempts; ++attempt) {
    last = layered_attempt(size);
    if (last.what == frame_attempt::outcome::no_surface) {
      notify_host_of_paint_failure();
      return true;
    }
    if (last.what == frame_attempt::outcome::no_target) return false;
    if (last.what == frame_attempt::outcome::drawn) break;
    if (!step_down_after(last.probe_failed && SUCCEEDED(last.hr) ? E_FAIL : last.hr)) break;
  }
  bool was_complete = tri_state_true(first_frame);
  first_frame = 1;
  if (last.probe_failed) notify_host_of_paint_failure();
  if (last.what != frame_attempt::outcome::drawn) {
    repaint_later({});
    return false;
  }
  if (was_complete) dirty_area = {};
  return true;
}

window::frame_attempt window::frame_render_attempt(html::element* e, gool::size size, bool keep_content) {
  window_graphics* surface = get_graphics();
  if (!surface) return {frame_attempt::outcome::no_surface};
  tool::handle<window_graphics> hold(surface);
  painting_scope scope(*this, surface);
  ID2D1RenderTarget* target = begin_whole_frame(surface, size, !keep_content);
  if (!target) return {frame_attempt::outcome::no_target};
  paint(e, keep_content);
  target->PopAxisAlignedClip();
  frame_attempt result;
  result.hr = target->EndDraw(nullptr, nullptr);
  // Finishing the surface is where a composition surface presents.
  if (SUCCEEDED(result.hr)) surface->unwind_all();
  else result.what = frame_attempt::outcome::failed;
  return result;
}

bool window::render_frame(html::element* e, bool keep_content) {
  gool::size size = get_client_size();
  if (size.width < 1 || size.height < 1 || !e || e->get_document_view() != this) return false;
  html::element_handle root(get_document());
  if (!root) return false;
  if (!keep_content) {
    if (has_animations()) check_visibility();
    html::view::tick_thread_views();
  }
  frame_attempt last;
  for (int attempt = 0; attempt < frame_attempts; ++attempt) {
    last = frame_render_attempt(e, size, keep_content);
    if (last.what == frame_attempt::outcome::no_surface) {
      notify_host_of_paint_failure();
      return false;
    }
    if (last.what == frame_attempt::outcome::no_target) return false;
    if (last.what == frame_attempt::outcome::drawn || !step_down_after(last.hr)) break;
  }
  dirty_area = {};
  first_frame = 1;
  if (last.what == frame_attempt::outcome::drawn) return true;
  repaint_later({});
  return false;
}

}  // namespace d2d
