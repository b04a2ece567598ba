// The testing API over the layer's internal state.
#include "winapi_testing.h"

#include "base/populated_memory.h"
#include "display/backing_image.h"
#include "display/display.h"
#include "display/headless_run.h"
#include "display/screen_composition.h"
#include "d2d/factory.h"
#include "d3d/create_device.h"
#include "dwrite/factory.h"
#include "dwrite/system_fonts.h"
#include "dwrite/text_analysis.h"
#include "dwrite/word_shaping.h"
#include "gdi/font_objects.h"
#include "text/break_conditions.h"
#include "gdi/screen.h"
#include "kernel/calendar.h"
#include "kernel/command_line.h"
#include "kernel/debug_output.h"
#include "kernel/host_time_zone.h"
#include "kernel/monotonic_clock.h"
#include "kernel/paced_work.h"
#include "kernel/reported_version.h"
#include "kernel/thread_local_slots.h"
#include "kernel/wall_clock.h"
#include "loader/virtual_modules.h"
#include "nls/locales.h"
#include "registry/registry_store.h"
#include "winreg.h"
#include "shell/shell_requests.h"
#include "user/animation_records.h"
#include "message/pointer_input.h"
#include "user/cursor_position.h"
#include "user/ending_signals.h"
#include "user/message_boxes.h"
#include "user/monitors.h"
#include "user/nonclient_metrics.h"
#include "user/window_object.h"

#include "wininet/certificate_checks.h"
#include "wininet/error_dialog.h"
#include "wininet/http_transfer.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "atspi/bridge.h"
#include "message/device_input.h"
#include "message/thread_queue.h"
#include "user/activation.h"
#include "user/device_state.h"

namespace winapi_testing {
namespace {

// Tests never start the desktop's opener.
const bool launching_disabled = [] {
  // The call runs while this file's namespace-scope constants are initialised. The constant itself
  // is never read: it only gives the call a place to run without any test asking for it. The four
  // initialisers below work the same way.
  winapi::set_shell_launching(false);
  return true;
}();

// Tests serve no accessibility bus unless one asks (the bridge's own test).
const bool accessibility_bridge_off = [] {
  winapi::atspi::allow_bridge(false);
  return true;
}();

// Tests drive their windows themselves: no headless run closes them.
const bool headless_runs_off = [] {
  winapi::display::disable_headless_runs();
  return true;
}();

// Tests end the way the signals end a program: no window is asked to close.
const bool ending_signals_off = [] {
  // This changes the process's setup and not one test's. None of the reset functions in this file
  // undoes it.
  winapi::user::leave_ending_signals_alone();
  return true;
}();

// Tests draw and measure with their own fonts only.
const bool fonts_chosen = [] {
  // The path comes from a macro that must be defined from outside this file.
  // font_configuration_file answers the same macro, so a test can compare against what was put in
  // force here.
  winapi::dwrite::use_font_configuration(VELKO_TEST_FONTS_CONF);
  return true;
}();

}  // namespace

void set_version(DWORD major, DWORD minor, DWORD build, WORD service_pack_major) {
  // Starts from the layer's default version and overwrites four of its fields, so whatever else
  // the structure holds keeps its default and not the value of an earlier set_version.
  winapi::reported_version version;
  version.major = major;
  version.minor = minor;
  version.build = build;
  version.service_pack_major = service_pack_major;
  winapi::set_reported_version(version);
}

// The default member values of reported_version are what a reset means. Changing them changes this
// function's result as well.
void reset_version() { winapi::set_reported_version(winapi::reported_version{}); }

std::u16string debug_output() { return winapi::debug_output(); }
void clear_debug_output() { winapi::clear_debug_output(); }

// Builds a separate list of the public type, field by field, so tests need no internal header and
// a list already taken does not change when more requests are recorded or clear_shell_requests
// runs.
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
// One millisecond is 1000000 of the clock's units, so 16 becomes 16000000. The widening to 64 bits
// comes before the multiplication, because the product passes the 32-bit range from 4295
// milliseconds on.
void advance_clock(DWORD milliseconds) { winapi::advance_manual_clock(int64_t(milliseconds) * 1000000); }

void set_wall_clock(const SYSTEMTIME& utc) {
  // The check must come first, so that only valid fields are converted to ticks. A time that fails
  // it is dropped silently and the clock stays as it was.
  if (winapi::valid_system_time(utc)) winapi::set_wall_clock(winapi::ticks_from_system_time(utc));
}
void reset_wall_clock() { winapi::reset_wall_clock(); }
bool set_time_zone(const std::string& zone) { return winapi::set_host_time_zone(zone.c_str()); }

bool media_caught_up() { return winapi::paced_work_caught_up(); }

namespace {

// Shared by backing_image and composed_image, which differ only in the flag. The image is a local
// copy, so its pixel buffer is moved into the result and not copied a second time.
window_pixels pixels_of(HWND hwnd, bool with_children) {
  winapi::display::image img = winapi::display::window_image(hwnd, with_children);
  return {img.width, img.height, std::move(img.pixels)};
}

}  // namespace

window_pixels backing_image(HWND hwnd) { return pixels_of(hwnd, false); }
window_pixels composed_image(HWND hwnd) { return pixels_of(hwnd, true); }

bool present_frame(HWND hwnd, const std::vector<uint32_t>& frame, int width, int height, const RECT* area) {
  // The display call gets a bare pointer without a length, so this is where a short frame is
  // stopped. A 100 by 50 frame needs 5000 words: 4999 are refused, and more than 5000 are accepted
  // with the surplus left unused.
  if (frame.size() < size_t(width) * size_t(height)) return false;
  // The row pitch is in bytes, four for each pixel word, so a frame 100 wide has rows 400 bytes
  // apart with no padding between them.
  return winapi::display::present_to_window(hwnd, frame.data(), width * 4, width, height, area, false);
}

void set_cursor_pos(POINT p) { winapi::user::set_cursor_position(p); }

HMONITOR add_monitor(RECT area, RECT work, UINT dpi) { return winapi::user::add_monitor(area, work, dpi); }

// Looks the handle up among the current monitors and composes the screen over that monitor's area.
// An unknown handle gives zero sizes and no pixels, so a test must look at the size before it
// calls at().
window_pixels screen_image(HMONITOR monitor) {
  for (const auto& m : winapi::user::current_monitors()) {
    if (m.handle != monitor) continue;
    winapi::display::image composed = winapi::display::compose_screen(m.area);
    return {composed.width, composed.height, std::move(composed.pixels)};
  }
  return {};
}

dwm_window dwm_window_state(HWND hwnd) {
  // The window lock is held from the lookup until the result has been filled in, because
  // find_window gives a pointer to shared state that another thread could change or remove. Only
  // copied values leave the function.
  winapi::user::window_guard guard(winapi::user::window_lock());
  const winapi::user::window* w = winapi::user::find_window(hwnd);
  // An unknown handle gives the all-zero state, which looks the same as a window whose recorded
  // values are all zero.
  if (!w) return {};
  const auto& d = w->dwm;
  return {d.nc_rendering, d.dark_mode, d.corners, d.backdrop, {d.margins[0], d.margins[1], d.margins[2], d.margins[3]},
          d.accent, d.accent_calls};
}

void set_screen_millimetres(int width, int height) { winapi::set_screen_millimetres({width, height}); }
void reset_monitors() { winapi::user::reset_monitors(); }
void set_primary_work_area(RECT work) { winapi::user::set_primary_work_area(work); }

std::vector<message_box> message_boxes() {
  std::vector<message_box> out;
  for (const auto& m : winapi::user::message_boxes()) out.push_back({m.owner, m.text, m.caption, m.type});
  return out;
}
void clear_message_boxes() { winapi::user::clear_message_boxes(); }
void script_message_box_answer(int answer) { winapi::user::script_message_box_answer(answer); }

bool select_display(const char* name) { return winapi::display::select_display(name); }
// The current display is asked for anew in each of these calls and not kept, so the answers follow
// select_display.
const char* display_name() { return winapi::display::current_display().name(); }
int native_window_count() { return winapi::display::current_display().native_window_count(); }

window_pixels native_window_pixels(HWND hwnd) {
  winapi::display::image img = winapi::display::current_display().native_pixels(hwnd);
  return {img.width, img.height, std::move(img.pixels)};
}

void lose_native_window(HWND hwnd) { winapi::display::current_display().window_lost(hwnd); }

void set_internet_test_root_certificates(const std::string& pem) { winapi::wininet::set_test_root_certificates(pem); }
void set_internet_error_dialog_answer(DWORD answer) { winapi::wininet::set_error_dialog_answer(answer); }

std::vector<internet_error_dialog> internet_error_dialogs() {
  std::vector<internet_error_dialog> out;
  for (const auto& d : winapi::wininet::error_dialog_requests()) out.push_back({d.window, d.error, d.flags});
  return out;
}

void clear_internet_error_dialogs() { winapi::wininet::clear_error_dialog_requests(); }

void set_command_line(const std::u16string& line) { winapi::set_command_line(line); }
void fail_tls_set_value(unsigned count) { winapi::fail_thread_local_stores(count); }

namespace {

// Reports a move only when the cursor is elsewhere, so that pressing a button or turning the wheel
// where the cursor already stands adds no extra mouse move. mouse_move skips this check and
// reports every move, even one to the same point.
void move_to(POINT screen) {
  POINT now = winapi::user::cursor_position();
  if (now.x != screen.x || now.y != screen.y) winapi::user::mouse_moved(screen);
}

// The single way to the display for all push_native functions. They fill native_input by position:
// the kind, a number, the pressed flag, a point, a text and a second number. A new field in the
// middle of that structure would shift all of them.
bool push_native(HWND hwnd, const winapi::display::native_input& in) {
  return winapi::display::current_display().push_native_input(hwnd, in);
}

}  // namespace

void mouse_move(POINT screen) { winapi::user::mouse_moved(screen); }

void mouse_button(UINT button, bool down, POINT screen) {
  // The button event carries no point of its own and happens wherever the cursor is, so the move
  // has to come first.
  move_to(screen);
  winapi::user::mouse_button_changed(button, down);
}

// Both halves pass the same point, so the press makes the move if one is needed, and the release
// normally finds the cursor in place and adds none.
void click(POINT screen, UINT button) {
  mouse_button(button, true, screen);
  mouse_button(button, false, screen);
}

void mouse_wheel(int delta, bool horizontal, POINT screen) {
  move_to(screen);
  winapi::user::wheel_turned(delta, horizontal);
}

// The order of the arguments changes here: this function takes the pressed flag before the scan
// code, key_changed takes it last.
void key(UINT virtual_key, bool down, UINT scan_code) { winapi::user::key_changed(virtual_key, scan_code, down); }

void press_key(UINT virtual_key) {
  key(virtual_key, true);
  key(virtual_key, false);
}

void type_text(const std::u16string& text) {
  // Each UTF-16 unit is typed by itself, so a character above U+FFFF arrives as two events:
  // U+1F600 as 0xD83D and then 0xDE00.
  for (char16_t unit : text) winapi::user::character_typed(unit);
}

void set_input_extra_info(LPARAM extra) { winapi::user::set_next_input_extra_info(extra); }
void swap_mouse_buttons(bool swapped) { winapi::user::set_buttons_swapped(swapped); }
std::vector<window_animation> window_animations() {
  std::vector<window_animation> out;
  for (const winapi::user::animation_record& r : winapi::user::animation_records()) out.push_back({r.hwnd, r.time, r.flags});
  return out;
}

void clear_window_animations() { winapi::user::clear_animation_records(); }

void switch_application(bool ours) { winapi::user::switch_application(ours); }

void reset_input() {
  winapi::user::reset_device_state();
  // The key state belongs to the calling thread's queue and has one byte for each of the 256
  // virtual keys. Other threads keep theirs, so a test with several threads must reset in each of
  // them.
  BYTE* state = winapi::user::current_queue()->key_state;
  std::fill(state, state + 256, BYTE(0));
  winapi::user::switch_application(true);
}

bool push_native_key(HWND hwnd, int sdl_scancode, bool down) {
  return push_native(hwnd, {winapi::display::native_input::kind::key, sdl_scancode, down, {}, {}, 0});
}

bool push_native_pointer(HWND hwnd, POINT at, int sdl_button, bool down) {
  using kind = winapi::display::native_input::kind;
  // Button number 0 stands for no button and makes the event a motion; any other number makes it a
  // press or release of that button, as the flag says.
  return push_native(hwnd, {sdl_button ? kind::button : kind::motion, sdl_button, down, at, {}, 0});
}

bool push_native_wheel(HWND hwnd, int across, int up) {
  // The point field carries the wheel's movement here and not a position: x is the movement
  // across, y the movement up, so {0, -1} is one notch down.
  return push_native(hwnd, {winapi::display::native_input::kind::wheel, 0, false, {across, up}, {}, 0});
}

bool push_native_focus(HWND hwnd) {
  return push_native(hwnd, {winapi::display::native_input::kind::focus, 0, false, {}, {}, 0});
}

bool push_native_editing(HWND hwnd, const std::string& utf8, int start, int length) {
  // The two numbers of the event hold the selection: start goes into the first number, which holds
  // the scan code for a key, and length into the last field.
  return push_native(hwnd, {winapi::display::native_input::kind::editing, start, false, {}, utf8, length});
}

bool push_native_text(HWND hwnd, const std::string& utf8) {
  return push_native(hwnd, {winapi::display::native_input::kind::input, 0, false, {}, utf8, 0});
}

void set_machine_registry_text(const std::u16string& key, const std::u16string& name, const std::u16string& text) {
  winapi::registry::set_text(HKEY_LOCAL_MACHINE, key, name, text);
}

std::string desktop_clipboard_text() {
  std::string text;
  winapi::display::current_display().read_clipboard_text(text);
  return text;
}

void set_desktop_clipboard_text(const std::string& text) { winapi::display::current_display().write_clipboard_text(text); }

bool push_native_finger(HWND hwnd, int finger, POINT at, contact what) {
  using kind = winapi::display::native_input::kind;
  // Whatever is neither down nor up counts as motion. The pressed flag below stays false even for
  // a finger going down, since the kind already tells the phase.
  kind k = what == contact::down ? kind::finger_down : what == contact::up ? kind::finger_up : kind::finger_motion;
  return push_native(hwnd, {k, finger, false, at, {}, 0});
}

void touch(UINT32 id, POINT screen, contact what, POINTER_INPUT_TYPE type) {
  using winapi::user::contact_phase;
  // Translates the public enumeration by name and not by casting, so the two enumerations may
  // order their values differently.
  contact_phase phase = what == contact::down ? contact_phase::down : what == contact::up ? contact_phase::up : contact_phase::moved;
  winapi::user::pointer_changed(id, type, screen, phase);
}

// Sends one event for each file, then one for the text if there is any, then the completing event:
// two files and no text make three events. The first refusal ends the sequence, so events already
// pushed stay pushed and no completing event follows them.
bool push_native_drop(HWND hwnd, const std::vector<std::string>& files, const std::string& text) {
  using kind = winapi::display::native_input::kind;
  for (const std::string& f : files)
    if (!push_native(hwnd, {kind::drop_file, 0, false, {}, f, 0})) return false;
  if (!text.empty() && !push_native(hwnd, {kind::drop_text, 0, false, {}, text, 0})) return false;
  return push_native(hwnd, {kind::drop_complete, 0, false, {}, {}, 0});
}

void set_registry_dword(const std::u16string& key, const std::u16string& name, DWORD value) {
  winapi::registry::set_dword(key, name, value);
}
void delete_registry_value(const std::u16string& key, const std::u16string& name) {
  winapi::registry::delete_value(key, name);
}
void reset_registry() { winapi::registry::reset(); }
void fail_graphics_creation(graphics_creation which, bool fail) {
  // Each case hands the flag to the module that makes the object, so the switches are independent
  // and several can be on at once. Returning the void call takes the place of a break.
  switch (which) {
    case graphics_creation::direct2d_factory: return winapi::d2d::fail_factory_creation(fail);
    case graphics_creation::directwrite_factory: return winapi::dwrite::fail_factory_creation(fail);
    case graphics_creation::system_font_collection: return winapi::dwrite::fail_system_collection(fail);
    case graphics_creation::software_direct3d: return winapi::d3d::fail_software_device(fail);
    case graphics_creation::color_glyph_factory: return winapi::dwrite::refuse_color_factory(fail);
    case graphics_creation::shaping_library: return winapi::dwrite::fail_harfbuzz_binding(fail);
  }
}

void fail_next_end_draw(HRESULT error) { winapi::d2d::fail_end_draws(error, 1); }
void fail_end_draws(HRESULT error, unsigned count) { winapi::d2d::fail_end_draws(error, count); }
void blank_gdi_readback(bool on) { winapi::d2d::blank_gdi_readback(on); }

std::string font_file_path(IDWriteFontFace* face) { return winapi::dwrite::file_path_of(face); }

std::string font_file_path(HFONT font) {
  auto object = winapi::gdi::find_font(font);
  // A handle that is no font finds no object and gives an empty path. The object stays in scope
  // during the call, which gets only a raw pointer to its face.
  return object ? winapi::dwrite::file_path_of(object->face.get()) : std::string();
}

unsigned shaped_word_count() { return winapi::dwrite::shaped_word_count(); }

void forget_shaped_words() { winapi::dwrite::forget_shaped_words(); }

void set_space_breaks(bool on) { winapi::text::set_space_breaks(on); }

std::string font_configuration_file() { return VELKO_TEST_FONTS_CONF; }

// Replaces the configuration that fonts_chosen put in force at start-up.
void use_system_font_configuration() { winapi::dwrite::use_font_configuration(""); }

unsigned font_configuration_loads() { return winapi::dwrite::font_configuration_loads(); }

size_t frame_bytes_mapped_ahead() { return winapi::bytes_mapped_ahead(); }
// A mapped page need not be present in memory yet, so this can be less than
// frame_bytes_mapped_ahead.
size_t frame_bytes_present_ahead() { return winapi::bytes_mapped_ahead_present(); }
void map_frames_ahead(size_t bytes, int count, const std::function<bool()>& wanted) {
  winapi::map_ahead(bytes, count, wanted);
}

void forget_frames_mapped_ahead() { winapi::forget_everything_mapped_ahead(); }
size_t frame_bytes_held() { return winapi::bytes_populated_held(); }

// Puts two kinds of result into one list: the substituted family names, then the matched font's
// file as the last entry. When no font or no file is found, the last entry is a family name, so
// callers must not take it for a path unchecked.
std::vector<std::string> system_configuration_match(const char* family, bool own_loader) {
  std::vector<std::string> out;
  // Both ways give a configuration that this function owns and releases at the end, apart from the
  // one the layer draws with.
  FcConfig* config = own_loader ? winapi::dwrite::load_system_configuration() : FcInitLoadConfigAndFonts();
  if (!config) return out;
  FcPattern* wanted = FcPatternCreate();
  FcPatternAddString(wanted, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  // The configuration's rules are applied before fontconfig's defaults fill in what is still open.
  // FcFontMatch expects both steps to have been done on the pattern.
  FcConfigSubstitute(config, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcChar8* text = nullptr;
  // Reads the family values by index until fontconfig reports no further one. The returned pointer
  // belongs to the pattern, so each name is copied into a string before the pattern is destroyed.
  for (int i = 0; FcPatternGetString(wanted, FC_FAMILY, i, &text) == FcResultMatch; ++i)
    out.push_back(reinterpret_cast<const char*>(text));
  FcResult result;
  // A null match is the only failure looked at; the result code is there because the call requires
  // it. The match is a pattern of its own and needs its own release.
  if (FcPattern* match = FcFontMatch(config, wanted, &result)) {
    if (FcPatternGetString(match, FC_FILE, 0, &text) == FcResultMatch) out.push_back(reinterpret_cast<const char*>(text));
    FcPatternDestroy(match);
  }
  FcPatternDestroy(wanted);
  FcConfigDestroy(config);
  return out;
}

void set_nonclient_metrics(const NONCLIENTMETRICSW* metrics) { winapi::user::set_nonclient_metrics(metrics); }

void report_hardware_direct2d(bool on) { winapi::d2d::report_hardware(on); }

int internet_calls_waiting() { return winapi::wininet::http_transfer::waiting_calls(); }

}  // namespace winapi_testing
