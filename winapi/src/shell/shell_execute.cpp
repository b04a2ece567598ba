// ShellExecuteExW and ShellExecuteW "open": recorded, and with a display handed to xdg-open as one argument
// (never through a shell), as a child that ends with the program.
#include <cstdlib>
#include <string>

#include "base/last_error.h"
#include "base/path.h"
#include "base/text.h"
#include "kernel/child_processes.h"
#include "shell.h"
#include "shell/shell_requests.h"
#include "winerror.h"

namespace {

std::u16string text_or_empty(LPCWSTR text) { return text ? std::u16string(text) : std::u16string(); }

bool has_display() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

// A URL ("scheme:...", the scheme starting with a letter and longer than a drive letter) goes as it is; a path becomes
// its POSIX form, made to look like no option of the opener.
bool opener_argument(const std::u16string& file, std::string& argument) {
  size_t colon = file.find(u':');
  bool starts_with_letter = (file[0] >= u'a' && file[0] <= u'z') || (file[0] >= u'A' && file[0] <= u'Z');
  bool is_url = starts_with_letter && colon != std::u16string::npos && colon > 1 && file.find_first_of(u"/\\") > colon;
  if (is_url) {
    argument = winapi::to_utf8(file);
    return true;
  }
  if (!winapi::to_posix_path(file, argument)) return false;
  if (!argument.empty() && argument[0] == '-') argument.insert(0, "./");  // a file, never an option
  return true;
}

bool launch(const std::u16string& file) {
  std::string argument;
  if (!opener_argument(file, argument)) return false;
  return winapi::start_child("xdg-open", {"xdg-open", argument}, winapi::child_end::with_program) > 0;
}

}  // namespace

BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info) {
  if (!info || info->cbSize != sizeof(SHELLEXECUTEINFOW)) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  std::u16string verb = text_or_empty(info->lpVerb);
  std::u16string file = text_or_empty(info->lpFile);
  if (!verb.empty() && verb != u"open") {
    info->hInstApp = reinterpret_cast<HINSTANCE>(INT_PTR(SE_ERR_NOASSOC));
    return winapi::fail(ERROR_NO_ASSOCIATION, FALSE);
  }
  if (file.empty()) {
    info->hInstApp = reinterpret_cast<HINSTANCE>(INT_PTR(SE_ERR_FNF));
    return winapi::fail(ERROR_FILE_NOT_FOUND, FALSE);
  }
  winapi::record_shell_request({u"open", file, text_or_empty(info->lpParameters), text_or_empty(info->lpDirectory),
                                info->nShow});
  if (winapi::shell_launching_enabled() && has_display() && !launch(file)) {
    info->hInstApp = reinterpret_cast<HINSTANCE>(INT_PTR(SE_ERR_FNF));
    return winapi::fail(ERROR_FILE_NOT_FOUND, FALSE);
  }
  info->hInstApp = reinterpret_cast<HINSTANCE>(INT_PTR(42));
  info->hProcess = nullptr;
  return TRUE;
}

HINSTANCE ShellExecuteW(HWND hwnd, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, int show) {
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.hwnd = hwnd;
  info.lpVerb = verb;
  info.lpFile = file;
  info.lpParameters = parameters;
  info.lpDirectory = directory;
  info.nShow = show;
  ShellExecuteExW(&info);
  return info.hInstApp;
}
