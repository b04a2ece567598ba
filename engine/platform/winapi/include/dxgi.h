// The DXGI device of a Direct3D device, which Direct2D devices are made from.
#pragma once

#include "dxgiformat.h"
#include "unknwn.h"
#include "winerror.h"

#define DXGI_ERROR_UNSUPPORTED ((HRESULT)0x887A0004L)
#define DXGI_ERROR_DEVICE_REMOVED ((HRESULT)0x887A0005L)

struct IDXGIAdapter;
struct IDXGISurface;

struct IDXGIObject : IUnknown {};
struct IDXGIDevice : IDXGIObject {};
struct IDXGIDevice1 : IDXGIDevice {};

extern const IID IID_IDXGIObject;
extern const IID IID_IDXGIDevice;
extern const IID IID_IDXGIDevice1;
