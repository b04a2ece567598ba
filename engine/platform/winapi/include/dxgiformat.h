// Pixel formats of surfaces and bitmaps; the engine draws on 32-bit BGRA only.
#pragma once

typedef enum DXGI_FORMAT {
  DXGI_FORMAT_UNKNOWN = 0,
  DXGI_FORMAT_B8G8R8A8_UNORM = 87,
  DXGI_FORMAT_FORCE_UINT = 0xffffffff,
} DXGI_FORMAT;
