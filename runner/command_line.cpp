// The command line and the "velko-debug" environment variable.
#include "runner/command_line.h"

#include <windows.h>

#include <cstring>
#include <string_view>

#include "tool/startup_objects.h"
#include "tool/text/string_convert.h"

namespace trovex {
namespace {

struct backend_name {
  std::string_view name;
  uintptr_t option;
};

// "d2d-warp" asks for the same layer as "d2d": the hardware device, the software rasterizer
// only as its fallback.
constexpr backend_name backend_names[] = {
    {"cairo", 1}, {"gdi", 1}, {"cg", 1}, {"d2d", 3}, {"d2d-warp", 3}, {"opengl", 5}, {"vulkan", 6}, {"dx12", 8},
};

bool environment_asks_for_debug() {
  char16_t value[8];
  DWORD length = GetEnvironmentVariableW(u"velko-debug", value, 8);
  // The call answers 0 for an unset variable and the size needed, at least 9, for a value that
  // does not fit, so a length of 2 also means the buffer was filled.
  return length == 2 &&
         CompareStringEx(LOCALE_NAME_USER_DEFAULT, NORM_IGNORECASE, value, 2, u"on", 2, nullptr, nullptr, 0) == CSTR_EQUAL;
}

}  // namespace

std::optional<uintptr_t> graphics_backend_option(int argc, const char* const* argv) {
  std::optional<uintptr_t> option;
  // Stopping one short of the end keeps argv[j + 1] in range, so a trailing "--gfx" is ignored.
  for (int j = 0; j + 1 < argc; ++j) {
    if (std::strcmp(argv[j], "--gfx") != 0) continue;
    // An unknown name leaves the earlier choice standing: "--gfx gdi --gfx other" still gives 1.
    for (const backend_name& b : backend_names)
      if (b.name == argv[j + 1]) option = b.option;
  }
  return option;
}

bool debug_requested(int argc, const char* const* argv) {
  for (int i = 0; i < argc; ++i)
    if (std::strcmp(argv[i], "--debug") == 0) return true;
  // The environment is read only when no argument matched, so it can turn debug mode on but not
  // off.
  return environment_asks_for_debug();
}

void keep_arguments(int argc, const char* const* argv) {
  // Appends without clearing, so a second call would list the arguments twice.
  tool::array<tool::value>& kept = tool::startup::runner_arguments.get();
  for (int i = 0; i < argc; ++i) {
    tool::ustring wide;
    tool::ansi_to_wide(wide, argv[i]);
    kept.push(tool::value::make_string(wide.to_slice()));
  }
}

}  // namespace trovex
