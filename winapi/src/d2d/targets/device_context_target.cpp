// Device contexts made by a device: they draw into whichever target bitmap or open command list
// of their device they are given, premultiplied BGRA at 96 dots per inch; without one, a
// session fails.
#include "d2d/objects/device.h"
#include "d2d/targets/render_target.h"

namespace winapi::d2d {
namespace {

constexpr D2D1_PIXEL_FORMAT context_format{DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED};

// The outer face: a plain render target.
struct context_face : ID2D1RenderTarget {};

class device_context_target final : public render_target<context_face, IID_ID2D1DeviceContext> {
 public:
  device_context_target(ID2D1Factory* factory, ID2D1Device* device)
      : render_target(factory, device, context_format, 96, 96) {}

  void STDMETHODCALLTYPE GetTarget(ID2D1Image** image) const override {
    if (image) *image = com::ref<ID2D1Image>(target_.get()).copy();
  }

 private:
  void set_target(ID2D1Image* image) override {
    if (canvas_.drawing()) return canvas_.fail(D2DERR_WRONG_STATE);
    if (!image) {
      target_ = com::ref<ID2D1Image>();
      canvas_.bind(nullptr);
      return;
    }
    if (auto* list = as<command_list_object>(image)) {
      if (list->closed()) return canvas_.fail(D2DERR_WRONG_STATE);
      if (list->device() != canvas_.device()) return canvas_.fail(D2DERR_WRONG_RESOURCE_DOMAIN);
      target_ = com::ref<ID2D1Image>(image);
      canvas_.bind(list->surface());
      return;
    }
    auto* bitmap = as<bitmap_object>(image);
    if (!bitmap || !(bitmap->GetOptions() & D2D1_BITMAP_OPTIONS_TARGET)) return canvas_.fail(D2DERR_INVALID_CALL);
    if (bitmap->device() != canvas_.device()) return canvas_.fail(D2DERR_WRONG_RESOURCE_DOMAIN);
    target_ = com::ref<ID2D1Image>(image);
    canvas_.bind(bitmap->surface());
  }

  com::ref<ID2D1Image> target_;
};

}  // namespace

HRESULT device_object::CreateDeviceContext(D2D1_DEVICE_CONTEXT_OPTIONS options, ID2D1DeviceContext** context) {
  if (!context) return E_INVALIDARG;
  *context = nullptr;
  if (UINT32(options) > D2D1_DEVICE_CONTEXT_OPTIONS_ENABLE_MULTITHREADED_OPTIMIZATIONS) return E_INVALIDARG;
  auto* made = new device_context_target(factory(), this);
  HRESULT hr = made->QueryInterface(IID_ID2D1DeviceContext, reinterpret_cast<void**>(context));
  made->Release();
  return hr;
}

}  // namespace winapi::d2d
