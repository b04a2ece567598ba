/* The surface host in C. */
#include "surface_host.h"

#include <string.h>

static const trovex_api* host_api;

void surface_host_use(const trovex_api* api) { host_api = api; }

/* WM_CREATE is the host's own: passed on, it would make the window an engine child window
   before the swap chain's window is attached. */
#define HOST_WM_CREATE 0x0001

intptr_t surface_host_window_proc(trovex_window window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  if (message == HOST_WM_CREATE) return 0;
  return host_api->host_window_procedure(window, message, wparam, lparam);
}

int32_t surface_host_show(trovex_window host, struct IDXGISwapChain* swap_chain, const char* markup) {
  if (!host_api->attach_to_swap_chain(host, swap_chain)) return 0;
  return host_api->load_html_bytes(host, (const uint8_t*)markup, (uint32_t)strlen(markup), NULL);
}

void surface_host_refusals(trovex_window window, trovex_handle stale, struct ID2D1RenderTarget* target,
                           struct IDXGISwapChain* swap_chain, struct IDXGISurface* surface,
                           int32_t answers[SURFACE_HOST_REFUSALS]) {
  const trovex_api* a = host_api;
  trovex_window unknown = (trovex_window)(uintptr_t)0x5150;
  int32_t handled = 7;
  answers[0] = a->draw_to_host_target(unknown, target);
  answers[1] = a->draw_to_host_target(window, NULL);
  answers[2] = a->draw_to_host_target(window, (struct ID2D1RenderTarget*)surface); /* not a target */
  answers[3] = a->attach_to_swap_chain(unknown, swap_chain);
  answers[4] = a->attach_to_swap_chain(window, swap_chain); /* already an engine window */
  answers[5] = a->draw_to_swap_chain(unknown, 0, 0);
  answers[6] = a->draw_to_swap_chain(window, stale, 0);
  answers[7] = a->draw_to_surface(unknown, 0, surface);
  answers[8] = a->draw_to_surface(window, 0, NULL);
  answers[9] = a->draw_to_surface(window, 0, (struct IDXGISurface*)swap_chain); /* not a surface */
  answers[10] = (int32_t)a->handle_window_message(window, 0x000F, 0, 0, NULL);
  a->handle_window_message(unknown, 0x0005, 0, 0, &handled);
  answers[11] = handled;
}
