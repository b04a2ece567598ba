// Command-list creation, closing and the list's extents and pixels.
#include "d2d/objects/command_list.h"

#include <cmath>

namespace winapi::d2d {

// Drawing gathers in one unbounded recording surface until Close sets a flag that is not cleared
// again. The two readers, replayed and render, refuse a list that is still open or belongs to
// another device, while bounds answers in either state. replayed hands out the recording itself;
// render paints the wanted part of it into a new pixel surface.
command_list_object::command_list_object(ID2D1Factory* factory, ID2D1Device* device)
    : device_resource(factory, device), surface_(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr)) {}

command_list_object::~command_list_object() { cairo_surface_destroy(surface_); }

HRESULT command_list_object::Close() {
  if (closed_) return D2DERR_WRONG_STATE;
  closed_ = true;
  cairo_surface_flush(surface_);
  return S_OK;
}

// Rounds outward so that partly covered edge pixels count: x = 1.5 with w = 2 gives left 1 and
// right 4.
HRESULT command_list_object::bounds(int, pixel_rect& out) const {
  double x, y, w, h;
  cairo_recording_surface_ink_extents(surface_, &x, &y, &w, &h);
  out = {int64_t(std::floor(x)), int64_t(std::floor(y)), int64_t(std::ceil(x + w)), int64_t(std::ceil(y + h))};
  return S_OK;
}

HRESULT command_list_object::replayed(ID2D1Device* device, rendered_image& out) const {
  if (device != this->device()) return D2DERR_WRONG_RESOURCE_DOMAIN;
  if (!closed_) return D2DERR_WRONG_STATE;
  out = rendered_image{};
  // An extra reference keeps the recording alive even if this list is destroyed first.
  out.surface = cairo_surface_reference(surface_);
  return S_OK;
}

HRESULT command_list_object::render(ID2D1Device* device, const pixel_rect& wanted, int, rendered_image& out) const {
  if (device != this->device()) return D2DERR_WRONG_RESOURCE_DOMAIN;
  if (!closed_) return D2DERR_WRONG_STATE;
  if (!out.allocate(wanted)) return E_OUTOFMEMORY;
  cairo_t* cr = cairo_create(out.surface);
  // Moves the wanted corner to pixel (0, 0): with left = 10, ink at x = 12 lands in column 2.
  cairo_set_source_surface(cr, surface_, -double(wanted.left), -double(wanted.top));
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(out.surface);
  return S_OK;
}

HRESULT create_command_list(ID2D1Factory* factory, ID2D1Device* device, ID2D1CommandList** list) {
  if (!list) return E_INVALIDARG;
  *list = new command_list_object(factory, device);
  return S_OK;
}

}  // namespace winapi::d2d
