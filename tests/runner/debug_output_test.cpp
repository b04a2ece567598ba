// The runner's debug sinks: severity and source prefixes before each message's text, printed to
// the debugger's channel or into a console that opens with the first message.
#include "runner/debug_output.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <winapi_testing.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "runner/wide_text.h"

#include "support/temp_folder.h"
#include "tool/debug_output.h"

namespace {

TEST(RunnerDebugOutput, PrefixesComeBeforeTheTextOfItsLength) {
  trovex::debug_output sink;
  struct {
    uint32_t source, severity;
    const char16_t* text;
    uint32_t length;
    const char* printed;
  } cases[] = {
      {3, 2, u"boom\n", 5, "error:script: boom\n"},
      {0, 1, u"odd tag", 7, "warning:DOM: odd tag"},
      {1, 0, u"x", 1, "info:csss!: x"},
      {2, 2, u"y", 1, "error:css: y"},
      {9, 7, u"bare", 4, "bare"},
      {3, 2, u"abcdef", 3, "error:script: abc"},  // not terminated at its length
      {3, 2, nullptr, 0, "error:script: "},
  };
  for (const auto& c : cases) {
    winapi_testing::clear_debug_output();
    trovex::debug_output::sink_proc(&sink, c.source, c.severity, c.text, c.length);
    EXPECT_EQ(runner_test::units(winapi_testing::debug_output()), c.printed);
  }
  winapi_testing::clear_debug_output();
  tool::debug_printf(3, 2, "from the engine");
  EXPECT_EQ(runner_test::units(winapi_testing::debug_output()), "error:script: from the engine") << "the process-wide sink";
}

// In a child whose standard output is a pipe: two script errors, then what the pipe holds.
int console_steps(const std::filesystem::path& folder) {
  int out[2];
  if (chdir(folder.c_str()) != 0 || pipe(out) != 0 || dup2(out[1], 1) < 0) return 10;
  {
    trovex::debug_output_console console;
    console.output(3, 2, u"first\r", 6);
    console.output(3, 2, u"second \u00e9\n", 9);
    if (AllocConsole() || GetLastError() != ERROR_ACCESS_DENIED) return 11;  // the sink opened it
  }
  fflush(stdout);
  close(1);
  close(out[1]);
  char buffer[256];
  ssize_t n = read(out[0], buffer, sizeof buffer);
  std::string printed(buffer, n > 0 ? size_t(n) : 0);
  if (printed != "error:script: first\nerror:script: second \xC3\xA9\n") return 12;
  return std::filesystem::is_empty(".") ? 0 : 13;  // no "conin$" or "conout$" files
}

TEST(RunnerDebugOutput, ConsoleOpensOnceOnTheProcessesOwnOutput) {
  winapi_test::temp_folder folder;
  EXPECT_EXIT(std::_Exit(console_steps(folder.path())), testing::ExitedWithCode(0), "");
}

}  // namespace
