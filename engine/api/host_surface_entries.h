// The function-table entries through which windows render into a host's Direct2D target, swap
// chain or DXGI surface, through which a host's own window passes its messages to the engine
// window it shows, and that hand a host the back end's Direct2D and DirectWrite factories.
#pragma once

#include "api/trovex_api.h"

namespace engine_api {

intptr_t host_window_procedure(trovex_window window, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t handle_window_message(trovex_window window, uint32_t message, uintptr_t wparam, intptr_t lparam,
                               int32_t* handled);

int32_t draw_to_host_target(trovex_window window, ID2D1RenderTarget* target);
int32_t attach_to_swap_chain(trovex_window host, IDXGISwapChain* swap_chain);
int32_t draw_to_swap_chain(trovex_window window, trovex_handle element, int32_t front);
int32_t draw_to_surface(trovex_window window, trovex_handle element, IDXGISurface* surface);

int32_t get_direct2d_factory(ID2D1Factory** out);
int32_t get_directwrite_factory(IDWriteFactory** out);

}  // namespace engine_api
