// DirectComposition as far as the engine reaches it: a device over a Direct2D device, one
// target per window and layer, visuals whose content is a surface drawn through a Direct2D
// device context, and Commit, which shows what was drawn in the targets' windows.
#pragma once

#include "d2d1_1.h"
#include "dxgiformat.h"
#include "windef.h"

#define DCOMPOSITION_ERROR_WINDOW_ALREADY_COMPOSED ((HRESULT)0x88980800L)
#define DCOMPOSITION_ERROR_SURFACE_BEING_RENDERED ((HRESULT)0x88980801L)
#define DCOMPOSITION_ERROR_SURFACE_NOT_BEING_RENDERED ((HRESULT)0x88980802L)

struct IDCompositionSurface : IUnknown {
  // One update at a time: `update` (null: the whole surface) is drawn through the object asked
  // for (a Direct2D device context), whose target shows the update's top-left at `offset`.
  virtual HRESULT STDMETHODCALLTYPE BeginDraw(const RECT* update, REFIID id, void** update_object, POINT* offset) = 0;
  virtual HRESULT STDMETHODCALLTYPE EndDraw() = 0;
};

// A surface whose size can change; what the old and new sizes share is kept.
struct IDCompositionVirtualSurface : IDCompositionSurface {
  virtual HRESULT STDMETHODCALLTYPE Resize(UINT width, UINT height) = 0;
};

struct IDCompositionVisual : IUnknown {
  // The visual shows a surface of its device; null shows nothing.
  virtual HRESULT STDMETHODCALLTYPE SetContent(IUnknown* content) = 0;
};

struct IDCompositionTarget : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetRoot(IDCompositionVisual* visual) = 0;
};

struct IDCompositionDesktopDevice : IUnknown {
  // Shows the surfaces of the device's targets' root visuals in their windows.
  virtual HRESULT STDMETHODCALLTYPE Commit() = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateTargetForHwnd(HWND hwnd, BOOL topmost, IDCompositionTarget** target) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateVisual(IDCompositionVisual** visual) = 0;
  // 32-bit BGRA with premultiplied or ignored alpha only.
  virtual HRESULT STDMETHODCALLTYPE CreateVirtualSurface(UINT width, UINT height, DXGI_FORMAT format,
                                                         DXGI_ALPHA_MODE alpha, IDCompositionVirtualSurface** surface) = 0;
};

extern const IID IID_IDCompositionDesktopDevice;
extern const IID IID_IDCompositionTarget;
extern const IID IID_IDCompositionVisual;
extern const IID IID_IDCompositionSurface;
extern const IID IID_IDCompositionVirtualSurface;

// "dcomp.dll" export: a device drawing with the Direct2D device given (null: surfaces cannot
// be drawn).
HRESULT WINAPI DCompositionCreateDevice2(IUnknown* rendering_device, REFIID id, void** device);
