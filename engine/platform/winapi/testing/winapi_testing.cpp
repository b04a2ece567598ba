// The testing API over the layer's internal state.
#include "winapi_testing.h"

#include "d2d/factory.h"
#include "d3d/create_device.h"
#include "dwrite/factory.h"
#include "dwrite/system_fonts.h"
#include "gdi/screen.h"
#include "kernel/debug_output.h"
#include "kernel/monotonic_clock.h"
#include "kernel/reported_version.h"
#include "loader/virtual_modules.h"
#include "nls/locales.h"
#include "shell/shell_requests.h"

namespace winapi_testing {
namespace {

// Tests never start the desktop's opener.
const bool launching_disabled = [] {
  winapi::set_shell_launching(false);
  return true;
}();

// Tests draw and measure with their own fonts only.
const bool fonts_chosen = [] {
  winapi::dwrite::use_font_configuration(VELKO_TEST_FONTS_CONF);
  return true;
}();

}  // namespace

void set_version(DWORD major, DWORD minor, DWORD build, WORD service_pack_major) {
  winapi::reported_version version;
  version.major = major;
  version.minor = minor;
  version.build = build;
  version.service_pack_major = service_pack_major;
  winapi::set_reported_version(version);
}

void reset_version() { winapi::set_reported_version(winapi::reported_version{}); }

std::u16string debug_output() { return winapi::debug_output(); }
void clear_debug_output() { winapi::clear_debug_output(); }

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
void advance_clock(DWORD milliseconds) { winapi::advance_manual_clock(int64_t(milliseconds) * 1000000); }

void fail_graphics_creation(graphics_creation which, bool fail) {
  switch (which) {
    case graphics_creation::direct2d_factory: return winapi::d2d::fail_factory_creation(fail);
    case graphics_creation::directwrite_factory: return winapi::dwrite::fail_factory_creation(fail);
    case graphics_creation::system_font_collection: return winapi::dwrite::fail_system_collection(fail);
    case graphics_creation::software_direct3d: return winapi::d3d::fail_software_device(fail);
  }
}

void fail_next_end_draw(HRESULT error) { winapi::d2d::fail_next_end_draw(error); }

std::string font_file_path(IDWriteFontFace* face) { return winapi::dwrite::file_path_of(face); }

std::string font_configuration_file() { return VELKO_TEST_FONTS_CONF; }

}  // namespace winapi_testing
