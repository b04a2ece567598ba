// The editors' blinking caret: the element timer it runs on and its half period.
#pragma once

#include <cstdint>

namespace html::behavior {

constexpr uint64_t caret_blink_timer = 0;
constexpr uint32_t caret_blink_ms = 500;

}  // namespace html::behavior
