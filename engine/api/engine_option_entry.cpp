// Engine options set by the host: process-wide ones stored for their readers, and the settings
// of one window. Options 6 and 12 change the window's surface and run on its thread.
#include "api/engine_options.h"
#include "api/entry_frame.h"
#include "api/window_entries.h"
#include "gool/resolution_provider.h"
#include "platform/windows/backend_choice.h"
#include "platform/windows/window.h"
#include "xdomjs/init_script.h"

namespace engine_api {

namespace {

enum : uint32_t {
  window_exists = 1,
  alpha_surface = 6,
  graphics_layer = 9,
  platform_themes = 11,
  init_script = 13,
  main_window = 14,
  css_pixels_are_dips = 16,
  layered_window = 12,
};

// Process-wide options that take any value as it is, and those that keep whether it is 0.
bool stores_value(uint32_t option) {
  return option == option::connect_timeout || option == option::unknown_authority ||
         option == option::script_features || option == option::largest_response;
}
bool stores_flag(uint32_t option) {
  return option == option::automation_root || option == option::network_loader ||
         option == option::direct_manipulation || option == option::composition_windows;
}

bool set_process_option(uint32_t option, uintptr_t value) {
  if (stores_value(option)) return store_engine_option(option, value);
  if (stores_flag(option)) return store_engine_option(option, value != 0 ? 1 : 0);
  switch (option) {
    case graphics_layer: mswin::set_graphics_layer(int(value)); return true;
    case platform_themes: mswin::set_uses_platform_themes(value == 0); return true;
    case init_script: qjs::set_init_script(reinterpret_cast<const char*>(value)); return true;
    case option::debug_mode: return store_engine_option(option, value != 0 ? 1 : 0);
    case css_pixels_are_dips: gool::set_process_scaling(value != 0); return true;
    default: return false;
  }
}

// The surface changes of a window, on its thread.
int32_t post_surface_option(const tool::handle<html::view>& v, uint32_t option, bool on) {
  v->post_callback([v, option, on] {
    if (option == alpha_surface) v->set_transparent(on);
    else if (auto* w = dynamic_cast<mswin::window*>(v.ptr())) w->set_layered_style(on);
  });
  return 1;
}

int32_t set_window_option(const tool::handle<html::view>& v, uint32_t option, uintptr_t value) {
  switch (option) {
    case window_exists: return 1;
    case option::debug_mode: v->set_debug_mode(value != 0); return 1;
    case css_pixels_are_dips: v->dips_scaling = value != 0 ? 1 : 0; return 1;
    case main_window: v->set_quit_on_destroy(value != 0); return 1;
    case alpha_surface:
    case layered_window: return post_surface_option(v, option, value != 0);
    default: return set_process_option(option, value) ? 1 : 0;
  }
}

bool needs_window(uint32_t option) {
  return option == window_exists || option == alpha_surface || option == layered_window || option == main_window;
}

}  // namespace

int32_t set_engine_option(trovex_window window, uint32_t option, uintptr_t value) {
  tool::handle<html::view> v = resolve_window(window);
  if (v) return set_window_option(v, option, value);
  if (needs_window(option)) return 0;
  // An unknown window: nothing of its own changes, and no process default either.
  if (window && (option == option::debug_mode || option == css_pixels_are_dips)) return 0;
  return set_process_option(option, value) ? 1 : 0;
}

}  // namespace engine_api
