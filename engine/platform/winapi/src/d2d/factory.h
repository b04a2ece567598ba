// Making the Direct2D factory, and the switch tests use to make that fail.
#pragma once

#include "d2d1_1.h"

namespace winapi::d2d {

ID2D1Factory2* create_factory();

// Tests only: D2D1CreateFactory fails while on; the next EndDraw of any target answers the
// error (S_OK: none).
void fail_factory_creation(bool on);
void fail_next_end_draw(HRESULT error);

}  // namespace winapi::d2d
