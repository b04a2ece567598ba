// Swap chains over the layer's surfaces. The buffer lives in memory and Present copies it into
// the window's backing image, as the compositor would show it: opaque, since windowed swap
// chains have no alpha. Resizing makes a new, cleared buffer, and only while no one holds the
// old one (a Direct2D target over it holds it too).
#include "dxgi/swap_chain.h"

#include "display/backing_image.h"
#include "dxgi/surface.h"
#include "winuser.h"

namespace winapi::dxgi {
namespace {

constexpr UINT max_sync_interval = 4;
class swap_chain_object final : public com::object<IDXGISwapChain1, IID_IDXGIObject, IID_IDXGIDeviceSubObject,
                                                   IID_IDXGISwapChain, IID_IDXGISwapChain1> {
 public:
  swap_chain_object(HWND hwnd, const DXGI_SWAP_CHAIN_DESC1& desc, com::ref<surface_object> buffer)
      : hwnd_(hwnd), desc_(desc), buffer_(std::move(buffer)) {}

  HRESULT STDMETHODCALLTYPE Present(UINT sync_interval, UINT) override {
    if (sync_interval > max_sync_interval) return DXGI_ERROR_INVALID_CALL;
    cairo_surface_t* pixels = buffer_->pixels();
    cairo_surface_flush(pixels);
    bool shown = display::present_to_window(hwnd_, cairo_image_surface_get_data(pixels),
                                            cairo_image_surface_get_stride(pixels), int(desc_.Width),
                                            int(desc_.Height), nullptr, true);
    return shown ? S_OK : DXGI_ERROR_INVALID_CALL;
  }
  HRESULT STDMETHODCALLTYPE GetBuffer(UINT buffer, REFIID id, void** surface) override {
    if (!surface) return E_INVALIDARG;
    *surface = nullptr;
    // Only the back buffer can be drawn into.
    if (buffer != 0) return DXGI_ERROR_INVALID_CALL;
    return buffer_->QueryInterface(id, surface);
  }
  HRESULT STDMETHODCALLTYPE ResizeBuffers(UINT count, UINT width, UINT height, DXGI_FORMAT format, UINT flags) override {
    if (count > max_buffer_count) return E_INVALIDARG;
    if (format != DXGI_FORMAT_UNKNOWN && format != DXGI_FORMAT_B8G8R8A8_UNORM) return DXGI_ERROR_UNSUPPORTED;
    // The count AddRef answers less ours and the call's own: references held elsewhere.
    ULONG held = buffer_->AddRef();
    buffer_->Release();
    if (held > 2) return DXGI_ERROR_INVALID_CALL;
    take_client_size(hwnd_, width, height);
    if (width > max_buffer_side || height > max_buffer_side) return E_INVALIDARG;
    com::ref<surface_object> resized = create_surface(width, height);
    if (!resized) return E_OUTOFMEMORY;
    buffer_ = std::move(resized);
    desc_.Width = width;
    desc_.Height = height;
    if (count) desc_.BufferCount = count;
    desc_.Flags = flags;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDesc1(DXGI_SWAP_CHAIN_DESC1* desc) override {
    if (!desc) return E_INVALIDARG;
    *desc = desc_;
    return S_OK;
  }

 private:
  HWND hwnd_;
  DXGI_SWAP_CHAIN_DESC1 desc_;
  com::ref<surface_object> buffer_;
};

}  // namespace

void take_client_size(HWND hwnd, UINT& width, UINT& height) {
  RECT client{};
  if ((width && height) || !GetClientRect(hwnd, &client)) return;
  if (!width) width = UINT(client.right > client.left ? client.right - client.left : 0);
  if (!height) height = UINT(client.bottom > client.top ? client.bottom - client.top : 0);
}

HRESULT create_swap_chain(HWND hwnd, const DXGI_SWAP_CHAIN_DESC1& desc, IDXGISwapChain1** swap_chain) {
  com::ref<surface_object> buffer = create_surface(desc.Width, desc.Height);
  if (!buffer) return E_OUTOFMEMORY;
  *swap_chain = new swap_chain_object(hwnd, desc, std::move(buffer));
  return S_OK;
}

}  // namespace winapi::dxgi
