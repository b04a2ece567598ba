// Painting a Direct2D popup: the surface follows the popup window's size, and the owner view
// draws the popup's root element with its effects box at the window's origin. A failed EndDraw
// drops the surface, which the next paint makes again.
#include "platform/windows/d2d/popup.h"

#include "html/dom/element.h"
#include "platform/windows/application.h"
#include "platform/windows/d2d/painting_scope.h"
#include "platform/windows/d2d/window.h"
#include "tool/os/os_version.h"

namespace d2d {

namespace {

constexpr int popup_software_mode = 2;

int popup_render_mode(bool layered) {
  mswin::application* app = mswin::application::instance();
  int kind = app ? app->backend_kind() : popup_software_mode;
  int version = tool::get_os_version();
  if (version < 0x150 && (version < 0x131 || layered)) return popup_software_mode;
  return kind;
}

}  // namespace

window_graphics* popup::get_graphics() {
  if (graphics_ || !hwnd) return graphics_.ptr();
  graphics_ = create_window_graphics(window_factory(), hwnd, is_layered_style(), popup_render_mode(is_layered_style()));
  return graphics_.ptr();
}

void popup::set_layered_style(bool on) {
  mswin::popup::set_layered_style(on);
  graphics_.reset();
}

bool popup::paint_popup() {
  html::element_handle e(get_root_element());
  tool::handle<mswin::window> v(owner());
  window_graphics* surface = get_graphics();
  if (!e || !surface) return false;
  tool::handle<window_graphics> hold(surface);
  gool::size size = get_client_size();
  surface->resize(size);
  ID2D1RenderTarget* target = surface->target();
  if (!target) return false;
  surface->clear_counter();
  target->BeginDraw();
  D2D1_COLOR_F clear{1, 1, 1, 0};
  target->Clear(&clear);
  if (v && e->has_layout_data()) {
    painting_scope scope(*v, surface);
    gool::rect box = e->effects_box(v.ptr(), 4);
    surface->clip_box = {0, 0, size.width, size.height};
    surface->set_offset({-box.left, -box.top});
    const html::element* saved_root = std::exchange(surface->drawn_root, e.ptr());
    e->draw(v.ptr(), surface, e->get_position_in_view(v.ptr()), true);
    surface->drawn_root = saved_root;
  }
  if (FAILED(target->EndDraw(nullptr, nullptr))) {
    graphics_.reset();
    return true;
  }
  surface->unwind_all();
  return true;
}

}  // namespace d2d
