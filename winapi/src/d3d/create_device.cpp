// D3D11CreateDevice, the export of "d3d11.dll". There is no hardware device; the software
// rasterizer gives a device whose DXGI faces (IDXGIDevice up to IDXGIDevice3) are answered by
// the same object. Nothing draws with it yet.
#include <atomic>

#include "com/object.h"
#include "com/ref_count.h"
#include "d3d/create_device.h"
#include "d3d11.h"
#include "dxgi1_3.h"

namespace winapi::d3d {
namespace {

// Makes a software Direct3D 11 device, its context or both for callers that ask for the WARP
// driver, and turns down other drivers and explicit adapters. The entry point checks its
// arguments, settles the feature level and then allocates just the objects asked for. The level is
// fixed from then on, and both COM bases of the device share one reference count.
std::atomic<bool> software_device_fails{false};

class device final : public ID3D11Device, public IDXGIDevice3 {
 public:
  explicit device(D3D_FEATURE_LEVEL level) : level_(level) {}
  virtual ~device() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (!out) return E_POINTER;
    const IID* dxgi[] = {&IID_IDXGIObject, &IID_IDXGIDevice, &IID_IDXGIDevice1, &IID_IDXGIDevice2, &IID_IDXGIDevice3};
    // With two IUnknown bases, a request for IUnknown must give the same one through either face,
    // because COM tells whether two interfaces belong to one object by comparing these pointers.
    IUnknown* face = IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_ID3D11Device) ? static_cast<ID3D11Device*>(this)
                                                                                       : nullptr;
    for (const IID* d : dxgi)
      if (IsEqualIID(id, *d)) face = static_cast<IDXGIDevice3*>(this);
    return com::hand_out(face, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return references_.add(); }
  ULONG STDMETHODCALLTYPE Release() override { return references_.release(this); }
  D3D_FEATURE_LEVEL STDMETHODCALLTYPE GetFeatureLevel() override { return level_; }
  void STDMETHODCALLTYPE Trim() override {}

 private:
  D3D_FEATURE_LEVEL level_;
  com::ref_count references_;
};

class device_context final : public com::object<ID3D11DeviceContext, IID_ID3D11DeviceContext> {};

}  // namespace

void fail_software_device(bool on) { software_device_fails = on; }

}  // namespace winapi::d3d

HRESULT WINAPI D3D11CreateDevice(IDXGIAdapter* adapter, D3D_DRIVER_TYPE driver, HMODULE, UINT, const D3D_FEATURE_LEVEL* levels,
                                 UINT level_count, UINT sdk_version, ID3D11Device** device, D3D_FEATURE_LEVEL* level,
                                 ID3D11DeviceContext** context) {
  // Cleared before the checks, so a failed call leaves null in both.
  if (device) *device = nullptr;
  if (context) *context = nullptr;
  if (sdk_version != D3D11_SDK_VERSION || (levels && level_count == 0)) return E_INVALIDARG;
  if (adapter || driver != D3D_DRIVER_TYPE_WARP || winapi::d3d::software_device_fails) return DXGI_ERROR_UNSUPPORTED;
  // Only the first entry of the list counts: 11_0 followed by 10_0 gives 11_0, while 12_0 followed
  // by 11_0 fails the range check below instead of falling back.
  D3D_FEATURE_LEVEL made = levels ? levels[0] : D3D_FEATURE_LEVEL_11_1;
  if (made > D3D_FEATURE_LEVEL_11_1 || made < D3D_FEATURE_LEVEL_9_1) return E_INVALIDARG;
  if (level) *level = made;
  if (device) *device = new winapi::d3d::device(made);
  if (context) *context = new winapi::d3d::device_context;
  return S_OK;
}
