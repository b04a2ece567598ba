// The testing API over the layer's internal state.
#include "winapi_testing.h"

#include "gdi/screen.h"
#include "kernel/command_line.h"
#include "kernel/debug_output.h"
#include "kernel/monotonic_clock.h"
#include "kernel/reported_version.h"
#include "kernel/thread_local_slots.h"
#include "loader/virtual_modules.h"
#include "nls/locales.h"
#include "registry/registry_store.h"
#include "shell/shell_requests.h"
#include "wininet/certificate_checks.h"
#include "wininet/error_dialog.h"

namespace winapi_testing {
namespace {

// Tests never start the desktop's opener.
const bool launching_disabled = [] {
  winapi::set_shell_launching(false);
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

void set_registry_dword(const std::u16string& key, const std::u16string& name, DWORD value) {
  winapi::registry::set_dword(key, name, value);
}
void delete_registry_value(const std::u16string& key, const std::u16string& name) {
  winapi::registry::delete_value(key, name);
}
void reset_registry() { winapi::registry::reset(); }

}  // namespace winapi_testing
