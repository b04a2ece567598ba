// Puts the virtual printer back as a new layer has it (one "PDF" printer, no dialogs
// recorded, no faults) when a test ends.
#pragma once

#include "winapi_testing.h"

namespace winapi_test {

struct printers_guard {
  printers_guard() = default;
  printers_guard(const printers_guard&) = delete;
  printers_guard& operator=(const printers_guard&) = delete;
  ~printers_guard() { winapi_testing::reset_printers(); }
};

}  // namespace winapi_test
