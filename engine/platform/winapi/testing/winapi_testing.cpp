// The testing API over the layer's internal state.
#include "winapi_testing.h"

#include "display/backing_image.h"
#include "display/display.h"
#include "gdi/screen.h"
#include "kernel/debug_output.h"
#include "kernel/monotonic_clock.h"
#include "kernel/reported_version.h"
#include "loader/virtual_modules.h"
#include "nls/locales.h"
#include "shell/shell_requests.h"
#include "user/cursor_position.h"
#include "user/message_boxes.h"
#include "user/monitors.h"

namespace winapi_testing {
namespace {

// Tests never start the desktop's opener.
const bool launching_disabled = [] {
  // Runs during static initialisation, so no test has to call it; the returned value only gives
  // the constant something to hold.
  winapi::set_shell_launching(false);
  return true;
}();

}  // namespace

// Starts from a default-constructed version, so a field that is not a parameter here keeps its
// default.
void set_version(DWORD major, DWORD minor, DWORD build, WORD service_pack_major) {
  winapi::reported_version version;
  version.major = major;
  version.minor = minor;
  version.build = build;
  version.service_pack_major = service_pack_major;
  winapi::set_reported_version(version);
}

// The default-constructed value is itself the default version, so nothing has to be saved before
// set_version.
void reset_version() { winapi::set_reported_version(winapi::reported_version{}); }

std::u16string debug_output() { return winapi::debug_output(); }
void clear_debug_output() { winapi::clear_debug_output(); }

// Returns a copy that later requests do not change. The fields are filled by position and the
// first four share one string type, so a wrong order would still compile.
std::vector<shell_request> shell_requests() {
  std::vector<shell_request> out;
  for (const winapi::shell_request& r : winapi::shell_requests())
    out.push_back({r.verb, r.file, r.parameters, r.directory, r.show});
  return out;
}

void clear_shell_requests() { winapi::clear_shell_requests(); }

void hide_export(const std::string& library, const std::string& function) { winapi::hide_export(library, function); }
void unhide_export(const std::string& library, const std::string& function) { winapi::unhide_export(library, function); }

void set_user_default_lcid(LCID lcid) { winapi::set_user_default_lcid(lcid); }

void set_screen_dpi(int x, int y) { winapi::set_screen_dpi({x, y}); }

void use_manual_clock(bool on) { winapi::set_manual_clock(on); }
// The inner clock takes a million units per millisecond. Widening comes before the multiplication
// because a 32-bit product would wrap from 4295 milliseconds on.
void advance_clock(DWORD milliseconds) { winapi::advance_manual_clock(int64_t(milliseconds) * 1000000); }

namespace {

// The pixels are moved out of the local image, which saves copying the whole buffer.
window_pixels pixels_of(HWND hwnd, bool with_children) {
  winapi::display::image img = winapi::display::window_image(hwnd, with_children);
  return {img.width, img.height, std::move(img.pixels)};
}

}  // namespace

// This one leaves the child windows out; composed_image asks for them to be included.
window_pixels backing_image(HWND hwnd) { return pixels_of(hwnd, false); }
window_pixels composed_image(HWND hwnd) { return pixels_of(hwnd, true); }

bool present_frame(HWND hwnd, const std::vector<uint32_t>& frame, int width, int height, const RECT* area) {
  // A frame with too few pixels is refused before its raw pointer is handed on, since the pointer
  // carries no length. A 100 by 50 frame needs 5000 entries; a longer one is accepted.
  if (frame.size() < size_t(width) * size_t(height)) return false;
  // The row pitch is in bytes, four for each uint32_t pixel, so rows must follow one another
  // without padding: a width of 100 gives 400.
  return winapi::display::present_to_window(hwnd, frame.data(), width * 4, width, height, area);
}

// Sets the same position that SetCursorPos writes and GetCursorPos reads.
void set_cursor_pos(POINT p) { winapi::user::set_cursor_position(p); }

HMONITOR add_monitor(RECT area, RECT work) { return winapi::user::add_monitor(area, work); }
void reset_monitors() { winapi::user::reset_monitors(); }

// Copied by position as in shell_requests, so the order must follow the fields of message_box.
std::vector<message_box> message_boxes() {
  std::vector<message_box> out;
  for (const auto& m : winapi::user::message_boxes()) out.push_back({m.owner, m.text, m.caption, m.type});
  return out;
}
void clear_message_boxes() { winapi::user::clear_message_boxes(); }
void script_message_box_answer(int answer) { winapi::user::script_message_box_answer(answer); }

bool select_display(const char* name) { return winapi::display::select_display(name); }
const char* display_name() { return winapi::display::current_display().name(); }
int native_window_count() { return winapi::display::current_display().native_window_count(); }

}  // namespace winapi_testing
