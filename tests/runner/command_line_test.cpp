// What the runner reads before it looks for the application: the graphics back end, debug mode.
#include "runner/command_line.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// The cases fix the rules of the scan: names match by exact case, so "D2D" is no choice, and an
// unknown name does not undo an earlier one, so "gdi" followed by "unknown" still gives 1.
TEST(RunnerCommandLine, GfxNamesSetOptionNineAndTheLastOneWins) {
  struct {
    std::vector<const char*> argv;
    int option;  // -1 left to the engine
  } cases[] = {
      {{"velko", "--gfx", "d2d-warp"}, 3},  // the same layer as "d2d", not the software one
      {{"velko", "--gfx", "d2d"}, 3},
      {{"velko", "--gfx", "cairo"}, 1},
      {{"velko", "--gfx", "vulkan"}, 6},
      {{"velko", "--gfx", "dx12"}, 8},
      {{"velko", "--gfx", "opengl", "--gfx", "gdi"}, 1},
      {{"velko", "--gfx", "gdi", "--gfx", "unknown"}, 1},
      {{"velko", "--gfx", "D2D"}, -1},
      {{"velko", "page.htm", "--gfx"}, -1},
      {{"--gfx", "cg"}, 1},
  };
  for (const auto& c : cases) {
    // The vector holds no null pointer after its last word, unlike the argv of main, so the scan
    // must stop by the count. A "--gfx" at the end has no value to read. The first word is scanned
    // too, as the case without a program name shows.
    auto option = trovex::graphics_backend_option(int(c.argv.size()), c.argv.data());
    EXPECT_EQ(option ? int(*option) : -1, c.option) << c.argv.back();
  }
}

// The environment counts only as the whole word "on" in either case shown, and "off" does not
// cancel the switch.
TEST(RunnerCommandLine, DebugModeFromTheSwitchOrTheEnvironment) {
  struct {
    std::vector<const char*> argv;
    const char* environment;  // "velko-debug", or null when unset
    bool debug;
  } cases[] = {
      {{"velko"}, nullptr, false},         {{"velko", "--debug"}, nullptr, true},
      {{"--debug"}, nullptr, true},        {{"velko", "--Debug"}, nullptr, false},
      {{"velko"}, "ON", true},             {{"velko"}, "on", true},
      {{"velko"}, "yes", false},           {{"velko"}, "1", false},
      {{"velko"}, "onward", false},        {{"velko", "--debug"}, "off", true},
  };
  for (const auto& c : cases) {
    // The variable outlives a round, so each case sets or removes it; a leftover "on" would turn
    // debug mode on for the next.
    if (c.environment)
      setenv("velko-debug", c.environment, 1);
    else
      unsetenv("velko-debug");
    EXPECT_EQ(trovex::debug_requested(int(c.argv.size()), c.argv.data()), c.debug)
        << c.argv.back() << " " << (c.environment ? c.environment : "(unset)");
  }
  unsetenv("velko-debug");
}

}  // namespace
