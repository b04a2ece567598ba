// The null display: windows exist only as their backing images, which tests read through the
// testing API; nothing is shown, so any thread may own windows. A program that drives no
// tests runs headless (headless_run.h) and can tell a benchmark of its first picture
// (first_present_signal.h).
#include "display/displays.h"
#include "display/first_present_signal.h"
#include "display/headless_run.h"

namespace winapi::display {
namespace {

class null_display_impl final : public display {
 public:
  const char* name() const override { return "null"; }
  void window_changed(HWND hwnd) override { headless_window_changed(hwnd); }
  void window_presented(HWND hwnd) override {
    headless_window_presented();
    signal_first_present(hwnd);
  }
};

}  // namespace

display& null_display() {
  static null_display_impl instance;
  return instance;
}

}  // namespace winapi::display
