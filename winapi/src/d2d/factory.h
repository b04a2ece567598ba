// Making the Direct2D factory, the switches tests use to make that or drawing fail, and the
// reported hardware.
#pragma once

#include "d2d1_1.h"

namespace winapi::d2d {

ID2D1Factory2* create_factory();

// Tests only: D2D1CreateFactory fails while on; the next `count` EndDraws of any target answer
// the error (S_OK: none).
void fail_factory_creation(bool on);
void fail_end_draws(HRESULT error, unsigned count);
// Tests only: the device contexts of GDI interop hand out blank pixels while on.
void blank_gdi_readback(bool on);

// Whether a hardware device is reported: never on this system, where every target draws in
// software; tests switch it on to reach the hardware branches (the targets still draw the
// same way).
bool hardware_reported();
void report_hardware(bool on);

}  // namespace winapi::d2d
