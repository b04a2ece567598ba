// The later DXGI device faces: IDXGIDevice3 is what a Direct2D device is created from.
#pragma once

#include "dxgi.h"

struct IDXGIDevice2 : IDXGIDevice1 {};
struct IDXGIDevice3 : IDXGIDevice2 {
  // Releases memory the device keeps for reuse.
  virtual void STDMETHODCALLTYPE Trim() = 0;
};

extern const IID IID_IDXGIDevice2;
extern const IID IID_IDXGIDevice3;
