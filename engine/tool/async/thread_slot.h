// The thread-local slot that holds each thread's dispatcher.
#pragma once

#include <cstdint>

namespace tool::async {

uint32_t dispatcher_slot();

}  // namespace tool::async
