// The process-wide engine options that the request layer reads, kept in one store with their
// defaults; the engine's C interface sets them (engine_api::set_engine_option).
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine_api {

namespace option {
// Options kept elsewhere or by each window (engine_api::set_engine_option): whether a window
// exists, its alpha surface, the graphics layer, the platform themes, the window's layered
// style, the initialisation script, the main window, CSS pixels as device-independent ones,
// and the budget of decoded images' pixels in mebibytes (0: a quarter of the physical memory).
enum : uint32_t {
  window_exists = 1,
  alpha_surface = 6,
  graphics_layer = 9,
  platform_themes = 11,
  layered_window = 12,
  init_script = 13,
  main_window = 14,
  css_pixels_are_dips = 16,
  decoded_image_budget = 24,
};
enum : uint32_t {
  // The system HTTP loader's connect time-out, in milliseconds (10,000).
  connect_timeout = 2,
  // What the system HTTP loader does with a certificate of an unknown authority: 0 fail,
  // 1 ask through the system dialog, 2 accept; other values as 0 (default 1).
  unknown_authority = 3,
  // Script features, a mask: 1 the file system, 2 the network, 8 the system functions and child
  // processes (0).
  script_features = 8,
  // Debug mode of views that do not set their own: 0 off, else on (0).
  debug_mode = 10,
  // The largest response read, in mebibytes (128).
  largest_response = 15,
  // Windows answer UI Automation requests for their root object: 0 no, else yes (0).
  automation_root = 17,
  // The network loader of new views: 0 the system HTTP loader, else the engine's own (0).
  network_loader = 18,
  // New windows make a manager for touch and touchpad panning: 0 no, else yes (1).
  direct_manipulation = 19,
  // Composition windows: 0 off, else on where the system has them (255, not set).
  composition_windows = 20,
  // The engine's own HTTP client's time-outs in milliseconds, 0 for none: to connect (30,000),
  // between two reads or writes (60,000), and for the whole request (0).
  client_connect_timeout = 21,
  client_idle_timeout = 22,
  client_total_timeout = 23,
};
}  // namespace option

// The option's value; 0 for an option not kept here.
uint64_t get_engine_option(uint32_t option);
// Stores an option kept here; false, with nothing changed, for any other.
bool store_engine_option(uint32_t option, uint64_t value);
// The largest response in bytes.
size_t largest_response_bytes();
// A size given in mebibytes, in bytes (SIZE_MAX when that does not fit).
size_t mebibytes_in_bytes(uint64_t mib);

}  // namespace engine_api
