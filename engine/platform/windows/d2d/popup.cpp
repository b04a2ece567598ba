// Painting a Direct2D popup: the surface follows the popup window's size, and the owner view
// draws the popup's root element with its effects box at the window's origin. A failed EndDraw
// drops the surface, which the next paint makes again. A layered popup draws the same into an
// offscreen target and hands its picture to UpdateLayeredWindow.
#include "platform/windows/d2d/popup.h"

#include <optional>

#include "html/dom/element.h"
#include "html/view/view_batch.h"
#include "platform/windows/application.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/backdrop.h"
#include "platform/windows/d2d/dc_graphics.h"
#include "platform/windows/d2d/offscreen_graphics.h"
#include "platform/windows/d2d/painting_scope.h"
#include "platform/windows/d2d/window.h"
#include "platform/windows/gdi/layered_update.h"
#include "tool/os/os_version.h"

namespace d2d {

namespace {

// Paints a popup's root element by three routes that share draw_root: paint_popup to the cached
// window surface, print_client to a caller's device context, and render_layered to an offscreen
// target. The cached surface is made on demand by get_graphics, with its transparency and render
// mode fixed at that moment. Changes of layered style or blur therefore drop it, and the next
// get_graphics call builds one that fits.
constexpr int popup_software_mode = 2;
constexpr uint8_t popup_dark_alpha = 212;

int popup_render_mode(bool layered) {
  mswin::application* app = mswin::application::instance();
  int kind = app ? app->backend_kind() : popup_software_mode;
  int version = tool::get_os_version();
  // Below 0x131 the mode is software for any popup; from there up to 0x150 only for layered ones.
  // Version 0x140, for example, gives software to a layered popup and the application's own mode
  // to a plain one.
  if (version < 0x150 && (version < 0x131 || layered)) return popup_software_mode;
  return kind;
}

}  // namespace

window_graphics* popup::get_graphics() {
  // Without a window nothing is created, and the result is whatever is cached, possibly null.
  if (graphics_ || !hwnd) return graphics_.ptr();
  bool transparent = is_layered_style() || blur_behind != 0;
  graphics_ = create_window_graphics(window_factory(), hwnd, transparent, popup_render_mode(is_layered_style()));
  return graphics_.ptr();
}

void popup::set_layered_style(bool on) {
  mswin::popup::set_layered_style(on);
  graphics_.reset();
}

bool popup::set_blur_behind(int value) {
  if (!mswin::popup::set_blur_behind(value)) return false;
  tool::handle<mswin::window> v(owner());
  // Declared after the owner's handle, so the batch ends before that handle lets go of the view.
  std::optional<html::view_batch> batch;
  if (v) batch.emplace(v.ptr());
  apply_accent(hwnd, value ? accent_blur_behind : accent_none);
  graphics_.reset();
  update_rect({});
  return true;
}

void popup::clear_popup_background(ID2D1RenderTarget* target) {
  D2D1_COLOR_F tint = backdrop_tint(blur_behind, popup_dark_alpha);
  // Clear replaces pixels, alpha included, instead of blending over them. It needs BeginDraw to
  // have been called on the target.
  target->Clear(&tint);
}

void popup::draw_root(mswin::window& v, html::element* e, graphics* surface, gool::size size) {
  painting_scope scope(v, surface);
  gool::rect box = e->effects_box(&v, 4);
  surface->clip_box = {0, 0, size.width, size.height};
  // Moves the corner of the effects box to the surface's origin: a box starting at (92, 192) gives
  // the offset (-92, -192), so effects reaching outside the element still fit in the window.
  surface->set_offset({-box.left, -box.top});
  // The surface knows which root it is drawing only for this call; the previous value is put back
  // below.
  const html::element* saved_root = std::exchange(surface->drawn_root, e);
  e->draw(&v, surface, e->get_position_in_view(&v), true);
  surface->drawn_root = saved_root;
}

bool popup::paint_popup() {
  html::element_handle e(get_root_element());
  tool::handle<mswin::window> v(owner());
  window_graphics* surface = get_graphics();
  if (!e || !surface) return false;
  // Keeps the surface alive to the end of the paint, even if drawing or the failure branch below
  // resets graphics_.
  tool::handle<window_graphics> hold(surface);
  gool::size size = get_client_size();
  surface->resize(size);
  // Fetched after resize, which may be what creates the target.
  ID2D1RenderTarget* target = surface->target();
  if (!target) return false;
  surface->clear_counter();
  target->BeginDraw();
  clear_popup_background(target);
  if (v && e->has_layout_data()) draw_root(*v, e.ptr(), surface, size);
  if (FAILED(target->EndDraw(nullptr, nullptr))) {
    graphics_.reset();
    return true;
  }
  surface->unwind_all();
  return true;
}

bool popup::print_client(HDC dc, const gool::rect&) {
  html::element_handle e(get_root_element());
  // The factory comes from the Direct2D application, so under any other application nothing is
  // printed.
  auto* app = dynamic_cast<application*>(mswin::application::instance());
  if (!e || !app) return false;
  gool::size size = get_client_size();
  tool::handle<dc_graphics> surface(new dc_graphics(app->factory(), dc, RECT{0, 0, size.width, size.height}));
  ID2D1RenderTarget* target = surface->target();
  if (!target) return false;
  tool::handle<mswin::window> v(owner());
  surface->clear_counter();
  target->BeginDraw();
  D2D1_COLOR_F clear{1, 1, 1, 0};
  target->Clear(&clear);
  bool drawn = v && e->has_layout_data();
  if (drawn) {
    // Held over both layout and drawing, so the boxes that draw_root reads are the ones just laid
    // out.
    tool::auto_lock guard(v->lock);
    e->ensure_layout(v.ptr());
    draw_root(*v, e.ptr(), surface.ptr(), size);
  }
  surface->unwind_all();
  target->EndDraw(nullptr, nullptr);
  return drawn;
}

bool popup::render_layered() {
  html::element_handle e(get_root_element());
  gool::size size = get_client_size();
  // An empty popup has no picture to hand over, so it stops before any target is made.
  if (!e || size.width <= 0 || size.height <= 0) return false;
  tool::handle<window_graphics> source(get_graphics());
  tool::handle<offscreen_graphics> offscreen(new offscreen_graphics(source.ptr(), size));
  ID2D1RenderTarget* target = offscreen->target();
  if (!target) return false;
  tool::handle<mswin::window> v(owner());
  if (v && e->has_layout_data()) {
    e->ensure_layout(v.ptr());
    target->BeginDraw();
    offscreen->layer_count_ref().layer_count = 0;
    draw_root(*v, e.ptr(), offscreen.ptr(), size);
  }
  HDC dc = nullptr;
  ID2D1GdiInteropRenderTarget* interop = offscreen->gdi_interop();
  // Copy mode carries the pixels drawn so far into the device context; the clearing mode would
  // hand over an empty picture.
  if (interop && SUCCEEDED(interop->GetDC(D2D1_DC_INITIALIZE_MODE_COPY, &dc))) {
    gdi::layered_update({size.width, size.height}).apply(hwnd, dc);
    // The device context must go back before EndDraw, and only after the window has taken its
    // pixels.
    interop->ReleaseDC(nullptr);
  }
  offscreen->unwind_all();
  target->EndDraw(nullptr, nullptr);
  return true;
}

}  // namespace d2d
