// The layer's composition objects. A device knows its live targets; Commit shows the surface
// of each target's root visual in the target's window (by per-pixel alpha on the screen).
#pragma once

#include <cairo.h>

#include <mutex>
#include <vector>

#include "com/object.h"
#include "com/ref.h"
#include "dcomp.h"

namespace winapi::dcomp {

// Ties surfaces to windows through a chain: a target holds its root visual, the visual its content
// surface, and the surface its pixels. Targets, visuals and surfaces each keep a reference to
// their device, while the device lists its targets by plain pointer, so there is no reference
// cycle. A commit walks down the chain and takes the locks in the order device, target, surface,
// window; code that nests them must keep that order.
class target_object;

class device_object final : public com::object<IDCompositionDesktopDevice, IID_IDCompositionDesktopDevice> {
 public:
  explicit device_object(ID2D1Device* d2d) : d2d_(d2d) {}

  HRESULT STDMETHODCALLTYPE Commit() override;
  HRESULT STDMETHODCALLTYPE CreateTargetForHwnd(HWND hwnd, BOOL topmost, IDCompositionTarget** target) override;
  HRESULT STDMETHODCALLTYPE CreateVisual(IDCompositionVisual** visual) override;
  HRESULT STDMETHODCALLTYPE CreateVirtualSurface(UINT width, UINT height, DXGI_FORMAT format, DXGI_ALPHA_MODE alpha,
                                                 IDCompositionVirtualSurface** surface) override;

  ID2D1Device* d2d() const { return d2d_.get(); }
  // Called from the target's destructor. It waits for the device lock, so a running Commit
  // finishes with the target before its members go away.
  void forget(target_object* t);

 private:
  com::ref<ID2D1Device> d2d_;
  std::mutex lock_;
  // Not owned: a target is added when it is created and stays until forget removes it.
  std::vector<target_object*> targets_;
};

class surface_object final
    : public com::object<IDCompositionVirtualSurface, IID_IDCompositionSurface, IID_IDCompositionVirtualSurface> {
 public:
  // Takes over the pixels.
  surface_object(device_object* device, cairo_surface_t* pixels) : device_(device), pixels_(pixels) {}
  ~surface_object() override { cairo_surface_destroy(pixels_); }

  HRESULT STDMETHODCALLTYPE BeginDraw(const RECT* update, REFIID id, void** update_object, POINT* offset) override;
  HRESULT STDMETHODCALLTYPE EndDraw() override;
  HRESULT STDMETHODCALLTYPE Resize(UINT width, UINT height) override;

  device_object* device() const { return device_.get(); }
  // The pixels, unless an update is being drawn; called by Commit.
  void show_in(HWND hwnd);

 private:
  com::ref<device_object> device_;
  std::mutex lock_;
  // Owned; Resize replaces it under the lock, so a pointer to its data is good only while the lock
  // is held.
  cairo_surface_t* pixels_;
  // True from a successful BeginDraw to EndDraw; meanwhile Resize fails and Commit skips the
  // surface.
  bool drawing_ = false;
};

class visual_object final : public com::object<IDCompositionVisual, IID_IDCompositionVisual> {
 public:
  explicit visual_object(device_object* device) : device_(device) {}
  HRESULT STDMETHODCALLTYPE SetContent(IUnknown* content) override;
  device_object* device() const { return device_.get(); }
  surface_object* content() const { return content_.get(); }

 private:
  com::ref<device_object> device_;
  com::ref<surface_object> content_;
};

class target_object final : public com::object<IDCompositionTarget, IID_IDCompositionTarget> {
 public:
  target_object(device_object* device, HWND hwnd, unsigned layer) : device_(device), hwnd_(hwnd), layer_(layer) {}
  ~target_object() override;
  HRESULT STDMETHODCALLTYPE SetRoot(IDCompositionVisual* visual) override;
  void commit();

 private:
  com::ref<device_object> device_;
  HWND hwnd_;
  // One bit, 1 for topmost or 2 for not, claimed in the window's composition_targets and cleared
  // by the destructor.
  unsigned layer_;
  std::mutex lock_;
  com::ref<visual_object> root_;
};

// Sizes a surface may have each way.
inline constexpr UINT max_surface_size = 16384;

}  // namespace winapi::dcomp
