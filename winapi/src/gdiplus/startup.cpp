// GdiplusStartup and GdiplusShutdown. The flat interface keeps no process state of its own, so
// start-up only hands out a token, never 0, that shutdown takes back.
#include "gdiplus/startup.h"

#include <atomic>

#include "gdiplus.h"

namespace winapi::gdiplus {
namespace {

std::atomic<bool> startup_fails{false};
std::atomic<ULONG_PTR> last_token{0};

}  // namespace

void fail_startup(bool on) { startup_fails = on; }

}  // namespace winapi::gdiplus

namespace Gdiplus {

Status WINAPI GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output) {
  if (token) *token = 0;
  if (!token || !input) return InvalidParameter;
  if (winapi::gdiplus::startup_fails) return GenericError;
  // There is no background thread to hook into the caller's message loop.
  if (output) {
    output->NotificationHook = nullptr;
    output->NotificationUnhook = nullptr;
  }
  *token = ++winapi::gdiplus::last_token;
  return Ok;
}

void WINAPI GdiplusShutdown(ULONG_PTR) {}

}  // namespace Gdiplus
