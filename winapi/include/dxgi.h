// DXGI: the device of a Direct3D device, which Direct2D devices are made from, and the surfaces
// and swap chains that hosts hand to Direct2D. Every surface lives in memory: Map works on all
// of them.
#pragma once

#include "dxgiformat.h"
#include "unknwn.h"
#include "windef.h"
#include "winerror.h"

#define DXGI_ERROR_INVALID_CALL ((HRESULT)0x887A0001L)
#define DXGI_ERROR_UNSUPPORTED ((HRESULT)0x887A0004L)
#define DXGI_ERROR_DEVICE_REMOVED ((HRESULT)0x887A0005L)

#define DXGI_MAP_READ 1
#define DXGI_MAP_WRITE 2
#define DXGI_MAP_DISCARD 4

#define DXGI_USAGE_RENDER_TARGET_OUTPUT 0x20

typedef struct DXGI_SAMPLE_DESC {
  UINT Count;
  UINT Quality;
} DXGI_SAMPLE_DESC;

typedef struct DXGI_SURFACE_DESC {
  UINT Width;
  UINT Height;
  DXGI_FORMAT Format;
  DXGI_SAMPLE_DESC SampleDesc;
} DXGI_SURFACE_DESC;

typedef struct DXGI_MAPPED_RECT {
  INT Pitch;
  BYTE* pBits;
} DXGI_MAPPED_RECT;

struct IDXGIAdapter;

struct IDXGIObject : IUnknown {};
struct IDXGIDevice : IDXGIObject {};
struct IDXGIDevice1 : IDXGIDevice {};
struct IDXGIDeviceSubObject : IDXGIObject {};

struct IDXGISurface : IDXGIDeviceSubObject {
  virtual HRESULT STDMETHODCALLTYPE GetDesc(DXGI_SURFACE_DESC* desc) = 0;
  // The pixels, rows top-down `Pitch` bytes apart, until Unmap; one mapping at a time.
  virtual HRESULT STDMETHODCALLTYPE Map(DXGI_MAPPED_RECT* mapped, UINT flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unmap() = 0;
};

struct IDXGISwapChain : IDXGIDeviceSubObject {
  // Shows the back buffer in the swap chain's window.
  virtual HRESULT STDMETHODCALLTYPE Present(UINT sync_interval, UINT flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetBuffer(UINT buffer, REFIID id, void** surface) = 0;
  // Fails while any reference to a buffer is held; 0 keeps the count or format, a 0 side takes
  // the window's client size.
  virtual HRESULT STDMETHODCALLTYPE ResizeBuffers(UINT count, UINT width, UINT height, DXGI_FORMAT format,
                                                  UINT flags) = 0;
};

struct IDXGIFactory : IDXGIObject {};
struct IDXGIFactory1 : IDXGIFactory {};

extern const IID IID_IDXGIObject;
extern const IID IID_IDXGIDevice;
extern const IID IID_IDXGIDevice1;
extern const IID IID_IDXGIDeviceSubObject;
extern const IID IID_IDXGISurface;
extern const IID IID_IDXGISwapChain;
extern const IID IID_IDXGIFactory;
extern const IID IID_IDXGIFactory1;

// "dxgi.dll" export: the factory answers IDXGIFactory up to IDXGIFactory2.
HRESULT WINAPI CreateDXGIFactory1(REFIID id, void** factory);
