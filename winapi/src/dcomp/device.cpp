// The composition device and its export: targets are one per window and layer, visuals and
// surfaces belong to the device that made them, and Commit shows every target's root surface.
#include <algorithm>

#include "dcomp/composition.h"
#include "user/window_object.h"
#include "winuser.h"

namespace winapi::dcomp {

// Creates the composition device and, through it, targets, visuals and surfaces, each of which
// gets the device passed in. A target first claims its layer in the window and then joins the list
// that Commit walks. Commit holds the device lock for the whole walk, so no target can join or
// leave the list meanwhile, and it reports success even when a target has nothing to show.
HRESULT device_object::Commit() {
  std::lock_guard guard(lock_);
  for (target_object* t : targets_) t->commit();
  return S_OK;
}

HRESULT device_object::CreateTargetForHwnd(HWND hwnd, BOOL topmost, IDCompositionTarget** target) {
  if (!target) return E_INVALIDARG;
  *target = nullptr;
  // The layers are separate bits, so a window can have one target of each: after both,
  // composition_targets is 3, and another topmost request finds 3 & 1 set and fails.
  unsigned layer = topmost ? 1 : 2;
  {
    // Test and claim happen under one hold of the window lock, so two callers can't both get the
    // layer. The lock is dropped before the device lock is taken, because Commit takes them the
    // other way round.
    user::window_guard guard(user::window_lock());
    user::window* w = user::find_window(hwnd);
    if (!w) return E_INVALIDARG;
    if (w->dwm.composition_targets & layer) return DCOMPOSITION_ERROR_WINDOW_ALREADY_COMPOSED;
    w->dwm.composition_targets |= layer;
  }
  auto* made = new target_object(this, hwnd, layer);
  std::lock_guard guard(lock_);
  targets_.push_back(made);
  *target = made;
  return S_OK;
}

void device_object::forget(target_object* t) {
  std::lock_guard guard(lock_);
  targets_.erase(std::remove(targets_.begin(), targets_.end(), t), targets_.end());
}

HRESULT device_object::CreateVisual(IDCompositionVisual** visual) {
  if (!visual) return E_INVALIDARG;
  *visual = new visual_object(this);
  return S_OK;
}

HRESULT device_object::CreateVirtualSurface(UINT width, UINT height, DXGI_FORMAT format, DXGI_ALPHA_MODE alpha,
                                            IDCompositionVirtualSurface** surface) {
  if (!surface) return E_INVALIDARG;
  *surface = nullptr;
  bool alpha_known = alpha == DXGI_ALPHA_MODE_PREMULTIPLIED || alpha == DXGI_ALPHA_MODE_IGNORE;
  if (format != DXGI_FORMAT_B8G8R8A8_UNORM || !alpha_known) return E_INVALIDARG;
  if (width > max_surface_size || height > max_surface_size) return E_INVALIDARG;
  cairo_surface_t* pixels = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height));
  // Cairo reports a failed creation through an error surface, not a null pointer.
  if (cairo_surface_status(pixels) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(pixels);
    return E_OUTOFMEMORY;
  }
  *surface = new surface_object(this, pixels);
  return S_OK;
}

}  // namespace winapi::dcomp

HRESULT WINAPI DCompositionCreateDevice2(IUnknown* rendering_device, REFIID id, void** device) {
  if (!device) return E_INVALIDARG;
  *device = nullptr;
  if (!IsEqualIID(id, IID_IDCompositionDesktopDevice)) return E_NOINTERFACE;
  com::ref<ID2D1Device> d2d;
  // Without a rendering device the call still succeeds, but BeginDraw on the surfaces then fails.
  if (rendering_device && FAILED(rendering_device->QueryInterface(IID_ID2D1Device, reinterpret_cast<void**>(d2d.out()))))
    return E_INVALIDARG;
  *device = static_cast<IDCompositionDesktopDevice*>(new winapi::dcomp::device_object(d2d.get()));
  return S_OK;
}
