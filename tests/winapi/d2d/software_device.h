// The Direct2D device of the software Direct3D device, made as the engine makes it.
#pragma once

#include "d3d11.h"
#include "dxgi1_3.h"
#include "winapi/d2d/d2d_fixture.h"

namespace d2d_test {

struct software_device {
  ptr<ID2D1Factory1> factory;
  ptr<ID2D1Device> device;
};

// Goes from the Direct3D device to its DXGI face and from there to the Direct2D device. The checks
// are EXPECT because ASSERT cannot be used in a function that returns a value.
inline software_device make_software_device() {
  software_device made;
  ptr<ID3D11Device> d3d;
  ptr<IDXGIDevice> dxgi;
  // Direct2D needs a Direct3D device created with BGRA support.
  EXPECT_EQ(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_WARP, nullptr, D3D11_CREATE_DEVICE_BGRA_SUPPORT, nullptr, 0,
                              D3D11_SDK_VERSION, d3d.out(), nullptr, nullptr),
            S_OK);
  EXPECT_EQ(d3d->QueryInterface(IID_IDXGIDevice, dxgi.out_void()), S_OK);
  EXPECT_EQ(D2D1CreateFactory(D2D1_FACTORY_TYPE_MULTI_THREADED, IID_ID2D1Factory1, nullptr, made.factory.out_void()),
            S_OK);
  EXPECT_EQ(made.factory->CreateDevice(dxgi.get(), made.device.out()), S_OK);
  return made;
}

}  // namespace d2d_test
