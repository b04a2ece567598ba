// Swap chains of windows: one back buffer, buffer 0, which Present shows in the window.
#pragma once

#include "dxgi1_2.h"

namespace winapi::dxgi {

// The largest side of a buffer, as for Direct3D 11 textures.
inline constexpr UINT max_buffer_side = 16384;
inline constexpr UINT max_buffer_count = 16;

// A swap chain of the described buffers (checked by the factory; a 0 side already taken from
// the window) for the window.
HRESULT create_swap_chain(HWND hwnd, const DXGI_SWAP_CHAIN_DESC1& desc, IDXGISwapChain1** swap_chain);

// A side of 0 becomes the side of the window's client area.
void take_client_size(HWND hwnd, UINT& width, UINT& height);

}  // namespace winapi::dxgi
