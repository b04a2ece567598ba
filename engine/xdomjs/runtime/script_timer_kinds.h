// The kinds of the view's timer records that script timers use.
#pragma once

#include <cstdint>

namespace qjs::script_timer_kind {

// A repeating timer cleared while its own function runs: it is not armed again.
constexpr uint32_t cancelled = 0;
// setTimeout and post.
constexpr uint32_t one_shot = 4;
// setInterval.
constexpr uint32_t repeating = 5;
// The timer of the Element class, which stays while its function answers true.
constexpr uint32_t element = 6;

}  // namespace qjs::script_timer_kind
