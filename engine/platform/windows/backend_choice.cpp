// The graphics layer, the themes flag and the application lock of the process.
#include "platform/windows/backend_choice.h"

#include <atomic>

#include "tool/os/os_version.h"
#include "tool/startup.h"

namespace mswin {

namespace {

constexpr int windows_7_code = 0x130;

std::atomic<int> chosen_layer{gdi_plus_layer};
std::atomic<bool> platform_themes{true};
// Constant-initialised, so the slot is ready before dynamic initialisation runs; the mutex in it
// is made by build_application_lock.
constinit tool::startup::slot<tool::mutex> application_lock_object;

}  // namespace

int default_graphics_layer(int os_code) {
  // 0x131 gives d2d_layer, 0x130 itself d2d_warp_layer and 0x12F gdi_plus_layer.
  if (os_code > windows_7_code) return d2d_layer;
  return os_code == windows_7_code ? d2d_warp_layer : gdi_plus_layer;
}

int graphics_layer() { return chosen_layer.load(std::memory_order_acquire); }
void set_graphics_layer(int layer) { chosen_layer.store(layer, std::memory_order_release); }

bool uses_platform_themes() { return platform_themes.load(std::memory_order_acquire); }
void set_uses_platform_themes(bool on) { platform_themes.store(on, std::memory_order_release); }

tool::mutex& application_lock() { return application_lock_object.get(); }

// Overwrites whatever layer is stored, so it has to run before the command line switches are
// applied; run later, it would undo their choice.
void build_graphics_layer() { set_graphics_layer(default_graphics_layer(tool::get_os_version())); }
void build_application_lock() { application_lock_object.build(); }
void release_application_lock() { application_lock_object.release(); }

}  // namespace mswin
