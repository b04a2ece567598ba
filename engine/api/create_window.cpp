// Engine windows made by a host: its creation flags become the window's parameters, and the
// application's back end makes a frame window from them. The native window keeps the window
// object alive; the host holds only the handle.
#include <new>

#include "api/entry_frame.h"
#include "api/window_entries.h"
#include "platform/windows/application.h"
#include "platform/windows/frame.h"

namespace engine_api {

namespace {

constexpr uint32_t sizing_styles = WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

void set_or_clear(uint32_t& style, uint32_t bits, bool on) { style = on ? style | bits : style & ~bits; }

// The style bits of a window that is not a child.
void apply_top_level_flags(html::window_params& p, uint32_t flags) {
  if (flags & (TROVEX_WINDOW_ALPHA | TROVEX_WINDOW_POPUP)) p.style = WS_POPUP;
  if (flags & TROVEX_WINDOW_CAPTION) p.style |= WS_CAPTION;
  set_or_clear(p.style, sizing_styles, flags & TROVEX_WINDOW_RESIZABLE);
  set_or_clear(p.style, WS_SYSMENU, flags & TROVEX_WINDOW_SYSMENU);
  if (flags & TROVEX_WINDOW_TOOL) p.ex_style |= WS_EX_TOOLWINDOW;
  if (flags & TROVEX_WINDOW_ALPHA) {
    p.ex_style |= WS_EX_LAYERED;
    p.layered = 1;
  }
  if (flags & TROVEX_WINDOW_MAIN) p.quit_on_destroy = 1;
}

// A rectangle is taken only when it has width and height; a parent that is no engine window is
// still the native parent.
html::window_params window_params_from_flags(uint32_t flags, const trovex_rect* place, HWND parent) {
  html::window_params p = mswin::frame_window_params({}, false);
  p.kind = (flags & TROVEX_WINDOW_TOOL) ? 3 : 5;
  if (tool::handle<html::view> owner = resolve_window(parent)) {
    p.parent = owner;
    p.parent_hwnd = owner->get_hwnd();
  } else {
    p.parent_hwnd = parent;
  }
  if (place && place->left < place->right && place->top < place->bottom) {
    p.x = place->left;
    p.y = place->top;
    p.width = place->right - place->left;
    p.height = place->bottom - place->top;
  }
  if (flags & TROVEX_WINDOW_CHILD) {
    p.kind = 4;
    p.secondary_kind = 0;
    p.style = WS_CHILD;
  } else {
    apply_top_level_flags(p, flags);
  }
  if (flags & TROVEX_WINDOW_DEBUG) p.debug = 1;
  return p;
}

}  // namespace

trovex_window create_window(uint32_t flags, const trovex_rect* place, trovex_window_procedure procedure, void* param,
                            trovex_window parent) {
  try {
    html::window_params p = window_params_from_flags(flags, place, parent);
    p.host_proc = procedure;
    p.host_param = param;
    mswin::application* app = mswin::application::instance();
    if (!app) return nullptr;
    tool::handle<mswin::window> made = app->create_frame_window(p);
    return made ? made->get_hwnd() : nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace engine_api
