// The job calls of printer device contexts: a job at a time, a page at a time within it.
// Each failure leaves the device context as it was, so the caller may AbortDoc.
#include <atomic>

#include "base/last_error.h"
#include "base/text.h"
#include "print/print_faults.h"
#include "print/printer_dc_state.h"
#include "winerror.h"
#include "wingdi.h"

using namespace winapi::print;

namespace {

int next_job_id() {
  static std::atomic<int> id{0};
  return ++id;
}

// The device context's state locked for the call; null (ERROR_INVALID_HANDLE) when the
// handle is not a printer's.
struct locked_dc {
  std::shared_ptr<printer_dc> dc;
  std::unique_lock<std::mutex> guard;
  explicit locked_dc(HDC hdc) : dc(find_printer_dc(hdc)) {
    if (dc) guard = std::unique_lock<std::mutex>(dc->lock);
    else winapi::set_last_error(ERROR_INVALID_HANDLE);
  }
};

}  // namespace

int StartDocW(HDC hdc, const DOCINFOW* info) {
  locked_dc l(hdc);
  if (!l.dc) return SP_ERROR;
  if (!info || info->cbSize < int(sizeof(int) + sizeof(LPCWSTR)) || l.dc->job)
    return winapi::fail(ERROR_INVALID_PARAMETER, SP_ERROR);
  std::u16string_view title;
  if (info->lpszDocName) title = std::u16string_view(info->lpszDocName, winapi::wide_length(info->lpszDocName));
  l.dc->job = print_job::start(l.dc->setup, title);
  if (!l.dc->job) return SP_ERROR;
  l.dc->job_id = next_job_id();
  return l.dc->job_id;
}

int StartPage(HDC hdc) {
  locked_dc l(hdc);
  if (!l.dc) return SP_ERROR;
  if (!l.dc->job || l.dc->in_page) return winapi::fail(ERROR_INVALID_PARAMETER, SP_ERROR);
  if (take_fault("StartPage")) return winapi::fail(ERROR_GEN_FAILURE, SP_ERROR);
  l.dc->in_page = true;
  return 1;
}

int EndPage(HDC hdc) {
  locked_dc l(hdc);
  if (!l.dc) return SP_ERROR;
  if (!l.dc->job || !l.dc->in_page) return winapi::fail(ERROR_INVALID_PARAMETER, SP_ERROR);
  l.dc->in_page = false;
  return l.dc->job->end_page() ? 1 : winapi::fail(ERROR_GEN_FAILURE, SP_ERROR);
}

int EndDoc(HDC hdc) {
  locked_dc l(hdc);
  if (!l.dc) return SP_ERROR;
  if (!l.dc->job) return winapi::fail(ERROR_INVALID_PARAMETER, SP_ERROR);
  bool written = (!l.dc->in_page || l.dc->job->end_page()) && l.dc->job->finish();
  l.dc->in_page = false;
  l.dc->job.reset();
  return written ? 1 : SP_ERROR;
}

int AbortDoc(HDC hdc) {
  locked_dc l(hdc);
  if (!l.dc) return SP_ERROR;
  if (!l.dc->job) return winapi::fail(ERROR_INVALID_PARAMETER, SP_ERROR);
  l.dc->in_page = false;
  l.dc->job.reset();
  return 1;
}
