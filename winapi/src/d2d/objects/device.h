// Devices: what a render target and the targets compatible with it share. Bitmaps, brushes and
// layers belong to the device of the target that made them and draw only on its targets.
#pragma once

#include "d2d/objects/resource.h"

namespace winapi::d2d {

class device_object final : public resource<ID2D1Device, IID_ID2D1Device> {
 public:
  using resource::resource;
  // Defined with the device-context target.
  HRESULT STDMETHODCALLTYPE CreateDeviceContext(D2D1_DEVICE_CONTEXT_OPTIONS options,
                                                ID2D1DeviceContext** context) override;
  // Defined with the print control.
  HRESULT STDMETHODCALLTYPE CreatePrintControl(IWICImagingFactory* wic_factory, IPrintDocumentPackageTarget* target,
                                               const D2D1_PRINT_CONTROL_PROPERTIES* properties,
                                               ID2D1PrintControl** control) override;
};

}  // namespace winapi::d2d
