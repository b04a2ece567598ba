// What the runner reads from its command line and environment before it looks for the
// application: the graphics back end, debug mode, and the argument list scripts see.
#pragma once

#include <cstdint>
#include <optional>

namespace trovex {

// The value of engine option 9 that the last "--gfx NAME" with a known name asks for.
std::optional<uintptr_t> graphics_backend_option(int argc, const char* const* argv);
// The value of the engine's default back end, "d2d": Direct2D, which falls back to its software
// rasterizer and then to GDI+ by itself.
inline constexpr uintptr_t default_graphics_backend = 3;
// "--debug" among the arguments (argument 0 included), or "velko-debug" set to "on" in any case.
bool debug_requested(int argc, const char* const* argv);
// Every argument, argument 0 included, into the start-up argument list as string values.
void keep_arguments(int argc, const char* const* argv);

}  // namespace trovex
