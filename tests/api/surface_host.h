/* A host written in C against the public header only that shows an engine window in its own
   window through a swap chain, and draws windows into its Direct2D target and DXGI surfaces.
   The Direct3D and DXGI objects come from the host's graphics set-up (C++ here). */
#ifndef SURFACE_HOST_H
#define SURFACE_HOST_H

#include "api/trovex_api.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The window procedure of the host's windows: every message but WM_CREATE goes to the engine's
   window procedure, for the table of surface_host_use. */
intptr_t surface_host_window_proc(trovex_window window, uint32_t message, uintptr_t wparam, intptr_t lparam);
void surface_host_use(const trovex_api* api);

/* Shows the markup in the host's window over its swap chain: 1 when the window was attached and
   the document loaded. */
int32_t surface_host_show(trovex_window host, struct IDXGISwapChain* swap_chain, const char* markup);

/* The answers of the surface entries to what they must refuse, given a live window, a stale
   element handle and one object of each kind the entries take. */
#define SURFACE_HOST_REFUSALS 12
void surface_host_refusals(trovex_window window, trovex_handle stale, struct ID2D1RenderTarget* target,
                           struct IDXGISwapChain* swap_chain, struct IDXGISurface* surface,
                           int32_t answers[SURFACE_HOST_REFUSALS]);

#ifdef __cplusplus
}
#endif

#endif
