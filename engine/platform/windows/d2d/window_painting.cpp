// Painting a Direct2D window: the paint rectangle drawn on the window's surface and presented
// by EndDraw, at most three attempts. A lost target repaints everything on a new surface; any
// other failure steps a hardware window down to software; three lost targets in a row tell the
// host. A paint that cannot finish answers false and asks for the area again from the next
// idle pass, since BeginPaint has already validated it and a failure that persists must not
// spin.
#include "html/dom/document.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/backdrop.h"
#include "platform/windows/d2d/dc_graphics.h"
#include "platform/windows/d2d/painting_scope.h"
#include "platform/windows/d2d/window.h"

namespace d2d {

namespace {

constexpr int painting_attempts = 3;
constexpr uint8_t frame_dark_alpha = 232;

D2D1_RECT_F painting_rect_f(const gool::rect& r) {
  return {float(r.left), float(r.top), float(r.right), float(r.bottom)};
}

}  // namespace

void window::clear_frame_background(ID2D1RenderTarget* target) {
  D2D1_COLOR_F tint = backdrop_tint(get_blur_behind(), frame_dark_alpha);
  target->Clear(&tint);
}

HRESULT window::render_attempt(gool::rect& area) {
  window_graphics* surface = get_graphics();
  if (!surface) return E_POINTER;
  painting_scope scope(*this, surface);
  ID2D1RenderTarget* target = surface->target();
  if (!target) return E_POINTER;
  if (area.is_empty()) {
    gool::size size = get_client_size();
    area = {0, 0, size.width, size.height};
  }
  surface->clip_box = area;
  if (area.is_empty()) return S_OK;
  surface->clear_counter();
  target->BeginDraw();
  D2D1_RECT_F clip = painting_rect_f(area);
  target->PushAxisAlignedClip(&clip, D2D1_ANTIALIAS_MODE_ALIASED);
  clear_frame_background(target);
  draw_parent_background(surface);
  paint(nullptr, true);
  target->PopAxisAlignedClip();
  HRESULT hr = target->EndDraw(nullptr, nullptr);
  if (SUCCEEDED(hr)) surface->unwind_all();
  return hr;
}

bool window::render_to_window(const gool::rect& requested) {
  if (painting || !is_shown()) return false;
  gool::rect area = requested;
  for (int attempt = 0; attempt < painting_attempts; ++attempt) {
    HRESULT hr = render_attempt(area);
    if (SUCCEEDED(hr)) return true;
    if (hr == E_POINTER) return false;
    graphics_.reset();
    notify_surface_lost();
    area = {};
    if (hr == D2DERR_RECREATE_TARGET) {
      // A target made again each time that still fails is the host's to hear of.
      if (attempt + 1 == painting_attempts) notify_host_of_paint_failure();
      continue;
    }
    if (render_mode != 3) break;
    render_mode = 2;
  }
  repaint_later(area);
  return false;
}

void window::repaint_later(const gool::rect& area) {
  tool::weak_handle<html::view> self(this);
  call(
      [self, area] {
        if (auto* w = dynamic_cast<window*>(self.ptr())) w->invalidate_rect(area);
      },
      false);
}

bool window::paint_window(html::element* e, gool::graphics* g) {
  auto* surface = dynamic_cast<graphics*>(g);
  if (!e || e->get_document_view() != this || !surface || !surface->target()) return false;
  painting_scope scope(*this, g);
  ID2D1RenderTarget* target = surface->target();
  surface->clear_counter();
  target->BeginDraw();
  D2D1_MATRIX_3X2_F identity{1, 0, 0, 1, 0, 0};
  target->SetTransform(&identity);
  // The element lands at the surface's origin, wherever the document places it.
  update(false);
  gool::point at = e->get_position_in_view(this);
  surface->set_offset({-at.x, -at.y});
  paint(e, true);
  if (FAILED(target->EndDraw(nullptr, nullptr))) {
    notify_surface_lost();
    return false;
  }
  surface->unwind_all();
  return true;
}

bool window::draw_with_graphics(gool::graphics* g, const gool::rect& area) {
  auto* surface = dynamic_cast<graphics*>(g);
  if (!get_document() || !surface || !surface->target()) return false;
  painting_scope scope(*this, g);
  ID2D1RenderTarget* target = surface->target();
  target->BeginDraw();
  D2D1_MATRIX_3X2_F identity{1, 0, 0, 1, 0, 0};
  target->SetTransform(&identity);
  int depth = surface->state_depth();
  surface->layer_count_ref().layer_count = 0;
  D2D1_COLOR_F clear{1, 1, 1, 0};
  if (!area.is_empty()) {
    surface->clip_box = area;
    D2D1_RECT_F clip = painting_rect_f(area);
    target->PushAxisAlignedClip(&clip, D2D1_ANTIALIAS_MODE_ALIASED);
    target->Clear(&clear);
    paint(nullptr, true);
    target->PopAxisAlignedClip();
  } else {
    gool::size size = get_client_size();
    surface->clip_box = {0, 0, size.width, size.height};
    target->Clear(&clear);
    paint(nullptr, true);
  }
  while (surface->state_depth() > depth) surface->restore_state();
  if (FAILED(target->EndDraw(nullptr, nullptr))) {
    notify_surface_lost();
    return false;
  }
  return true;
}

bool window::create_dc_graphics(HDC dc, const gool::rect& area) {
  auto* app = dynamic_cast<application*>(mswin::application::instance());
  if (!app) return false;
  RECT native{area.left, area.top, area.right, area.bottom};
  tool::handle<dc_graphics> surface(new dc_graphics(app->factory(), dc, native));
  return draw_with_graphics(surface.ptr(), area);
}

}  // namespace d2d
