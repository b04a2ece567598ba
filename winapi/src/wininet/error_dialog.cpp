// InternetErrorDlg: records the request for the dialog and gives the answer the tests set.
// Accepting an unknown certificate authority with FLAGS_ERROR_UI_FLAGS_CHANGE_OPTIONS lets the
// request trust that issuer on its next send, as the dialog's "yes" does.
#include "wininet/error_dialog.h"

#include <mutex>

#include "winerror.h"
#include "wininet/internet_objects.h"

namespace winapi::wininet {
namespace {

std::mutex dialog_lock;
DWORD dialog_answer = ERROR_CANCELLED;
std::vector<error_dialog_request> dialog_requests;

}  // namespace

void set_error_dialog_answer(DWORD answer) {
  std::lock_guard<std::mutex> guard(dialog_lock);
  dialog_answer = answer;
}

std::vector<error_dialog_request> error_dialog_requests() {
  std::lock_guard<std::mutex> guard(dialog_lock);
  return dialog_requests;
}

void clear_error_dialog_requests() {
  std::lock_guard<std::mutex> guard(dialog_lock);
  dialog_requests.clear();
}

}  // namespace winapi::wininet

using namespace winapi::wininet;

DWORD InternetErrorDlg(HWND window, HINTERNET request, DWORD error, DWORD flags, LPVOID* data) {
  if (!window) return ERROR_INVALID_HANDLE;  // the dialog needs its owner
  auto r = find_handle_of<http_request>(request);
  if (!r) return ERROR_INVALID_HANDLE;
  DWORD answer;
  {
    std::lock_guard<std::mutex> guard(dialog_lock);
    dialog_requests.push_back({window, error, flags});
    answer = dialog_answer;
  }
  if (answer == ERROR_SUCCESS && (flags & FLAGS_ERROR_UI_FLAGS_CHANGE_OPTIONS) && error == ERROR_INTERNET_INVALID_CA)
    r->security_flags |= SECURITY_FLAG_IGNORE_UNKNOWN_CA;
  return answer;
}
