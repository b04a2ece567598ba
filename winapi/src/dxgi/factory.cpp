// The DXGI factory, CreateDXGIFactory1's object: it makes swap chains for windows, windowed
// and for the layer's own Direct3D devices. Only 32-bit BGRA buffers are drawn here.
#include "com/object.h"
#include "com/ref.h"
#include "dxgi/swap_chain.h"
#include "winuser.h"

namespace winapi::dxgi {
namespace {

// Decides the smallest buffer count check_description accepts: flip effects need two buffers, the
// others one.
bool flip_model(DXGI_SWAP_EFFECT effect) {
  return effect == DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL || effect == DXGI_SWAP_EFFECT_FLIP_DISCARD;
}

// What the description asks for that no window swap chain has.
HRESULT check_description(const DXGI_SWAP_CHAIN_DESC1& d) {
  // The checks run in order and the first that fails picks the error, so a wrong format is
  // reported as unsupported even when the sample or buffer counts are wrong too.
  if (d.Format != DXGI_FORMAT_B8G8R8A8_UNORM || d.Stereo) return DXGI_ERROR_UNSUPPORTED;
  if (d.SampleDesc.Count != 1 || d.SampleDesc.Quality != 0) return DXGI_ERROR_INVALID_CALL;
  // With BufferCount 1, DXGI_SWAP_EFFECT_DISCARD passes and DXGI_SWAP_EFFECT_FLIP_DISCARD is
  // refused; 17 is refused for both, the limit being 16.
  if (d.BufferCount < (flip_model(d.SwapEffect) ? 2u : 1u) || d.BufferCount > max_buffer_count)
    return DXGI_ERROR_INVALID_CALL;
  if (d.AlphaMode != DXGI_ALPHA_MODE_UNSPECIFIED && d.AlphaMode != DXGI_ALPHA_MODE_IGNORE)
    return DXGI_ERROR_INVALID_CALL;
  return S_OK;
}

class factory_object final
    : public com::object<IDXGIFactory2, IID_IDXGIObject, IID_IDXGIFactory, IID_IDXGIFactory1, IID_IDXGIFactory2> {
 public:
  HRESULT STDMETHODCALLTYPE CreateSwapChainForHwnd(IUnknown* device, HWND hwnd, const DXGI_SWAP_CHAIN_DESC1* desc,
                                                   const DXGI_SWAP_CHAIN_FULLSCREEN_DESC* fullscreen,
                                                   IDXGIOutput* restrict_to, IDXGISwapChain1** swap_chain) override {
    if (!swap_chain) return E_INVALIDARG;
    *swap_chain = nullptr;
    if (!device || !desc) return E_INVALIDARG;
    // Held only to prove that the device is a DXGI one; the swap chain is made without it.
    com::ref<IDXGIDevice> dxgi_device;
    if (FAILED(device->QueryInterface(IID_IDXGIDevice, reinterpret_cast<void**>(dxgi_device.out()))))
      return E_INVALIDARG;
    if (!IsWindow(hwnd)) return DXGI_ERROR_INVALID_CALL;
    if (fullscreen || restrict_to) return DXGI_ERROR_UNSUPPORTED;
    if (HRESULT refused = check_description(*desc); FAILED(refused)) return refused;
    // A copy, because the caller's description is const and sides of 0 are filled in from the
    // window. The size limit is tested after that, so it covers sides taken from the window as
    // well: 16384 passes, 16385 does not.
    DXGI_SWAP_CHAIN_DESC1 made = *desc;
    take_client_size(hwnd, made.Width, made.Height);
    if (made.Width > max_buffer_side || made.Height > max_buffer_side) return E_INVALIDARG;
    return create_swap_chain(hwnd, made, swap_chain);
  }
};

}  // namespace
}  // namespace winapi::dxgi

HRESULT WINAPI CreateDXGIFactory1(REFIID id, void** factory) {
  if (!factory) return E_INVALIDARG;
  // The local reference owns the new object, and QueryInterface adds the caller's own on success.
  // For an interface the object lacks, the local reference is the last and frees it on return.
  auto made = com::ref<IDXGIFactory2>::adopt(new winapi::dxgi::factory_object);
  return made->QueryInterface(id, factory);
}
