// Engine options set by the host: process-wide ones stored for their readers, and the settings
// of one window. Options 6 and 12 change the window's surface and run on its thread.
#include "api/engine_options.h"
#include "api/entry_frame.h"
#include "api/window_entries.h"
#include "gool/decoded_image_budget.h"
#include "gool/resolution_provider.h"
#include "platform/windows/backend_choice.h"
#include "platform/windows/window.h"
#include "xdomjs/runtime/init_script.h"

namespace engine_api {

namespace {

// Process-wide options that take any value as it is, and those that keep whether it is 0.
bool stores_value(uint32_t number) {
  return number == option::connect_timeout || number == option::unknown_authority || number == option::script_features ||
         number == option::largest_response;
}
bool stores_flag(uint32_t number) {
  return number == option::automation_root || number == option::network_loader ||
         number == option::direct_manipulation || number == option::composition_windows;
}

bool set_process_option(uint32_t number, uintptr_t value) {
  if (stores_value(number)) return store_engine_option(number, value);
  if (stores_flag(number)) return store_engine_option(number, value != 0 ? 1 : 0);
  switch (number) {
    case option::graphics_layer: mswin::set_graphics_layer(int(value)); return true;
    case option::platform_themes: mswin::set_uses_platform_themes(value == 0); return true;
    case option::init_script: qjs::set_init_script(reinterpret_cast<const char*>(value)); return true;
    case option::debug_mode: return store_engine_option(number, value != 0 ? 1 : 0);
    case option::css_pixels_are_dips: gool::set_process_scaling(value != 0); return true;
    case option::decoded_image_budget: gool::set_decoded_image_budget(mebibytes_in_bytes(value)); return true;
    default: return false;
  }
}

// The surface changes of a window, on its thread.
int32_t post_surface_option(const tool::handle<html::view>& v, uint32_t number, bool on) {
  v->post_callback([v, number, on] {
    if (number == option::alpha_surface) v->set_transparent(on);
    else if (auto* w = dynamic_cast<mswin::window*>(v.ptr())) w->set_layered_style(on);
  });
  return 1;
}

int32_t set_window_option(const tool::handle<html::view>& v, uint32_t number, uintptr_t value) {
  switch (number) {
    case option::window_exists: return 1;
    case option::debug_mode: v->set_debug_mode(value != 0); return 1;
    case option::css_pixels_are_dips: v->dips_scaling = value != 0 ? 1 : 0; return 1;
    case option::main_window: v->set_quit_on_destroy(value != 0); return 1;
    case option::alpha_surface:
    case option::layered_window: return post_surface_option(v, number, value != 0);
    default: return set_process_option(number, value) ? 1 : 0;
  }
}

bool needs_window(uint32_t number) {
  return number == option::window_exists || number == option::alpha_surface || number == option::layered_window ||
         number == option::main_window;
}

}  // namespace

int32_t set_engine_option(trovex_window window, uint32_t number, uintptr_t value) {
  tool::handle<html::view> v = resolve_window(window);
  if (v) return set_window_option(v, number, value);
  if (needs_window(number)) return 0;
  // An unknown window: nothing of its own changes, and no process default either.
  if (window && (number == option::debug_mode || number == option::css_pixels_are_dips)) return 0;
  return set_process_option(number, value) ? 1 : 0;
}

}  // namespace engine_api
