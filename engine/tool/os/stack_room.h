// How much of the calling thread's stack is left. Walks that recurse once per level of a tree
// measure the stack itself rather than count levels against a fixed budget, since what a level
// costs depends on the compiler, its options and the sanitizers.
#pragma once

#include <cstddef>

namespace tool {

// Bytes of the calling thread's stack below the caller's frame; SIZE_MAX when the thread's
// bounds are unknown.
size_t stack_left();

// True once less than a quarter of the thread's stack is left: a recursive walk stops
// descending there, leaving the rest to the native work done at the levels above.
bool stack_running_low();

}  // namespace tool
