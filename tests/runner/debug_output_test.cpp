// The runner's debug sinks: severity and source prefixes before each message's text, printed to
// the debugger's channel or into a console that opens with the first message.
#include "runner/debug_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <winapi_testing.h>
#include <windows.h>

#include <cstdio>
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

// A child with standard output and error on `out`: two console lines around a line written
// straight to standard error; it tells `ready` when it has printed them, then ends as `end`
// says once the test writes a byte to `go`.
enum class ending { exit, abort, terminate };

[[noreturn]] void printing_child(int out, int ready, int go, ending end) {
  dup2(out, 1);
  dup2(out, 2);
  trovex::debug_output_console console;
  console.output(3, 2, u"first\n", 6);
  std::fputs("between\n", stderr);
  console.output(3, 0, u"second\n", 7);
  char byte = 0;
  if (write(ready, &byte, 1) != 1 || read(go, &byte, 1) != 1) std::_Exit(20);
  if (end == ending::abort) std::abort();
  if (end == ending::terminate) std::terminate();
  std::exit(0);  // what the stream holds goes out as the process ends
}

struct child {
  pid_t pid = -1;
  int ready = -1, go = -1;
};

child start_printing_child(int out, ending end) {
  int ready[2], go[2];
  if (pipe(ready) != 0 || pipe(go) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) printing_child(out, ready[1], go[0], end);
  close(ready[1]);
  close(go[0]);
  char byte = 0;
  if (read(ready[0], &byte, 1) != 1) return {};
  return {pid, ready[0], go[1]};
}

// What arrives on `fd` within the time given (all of it up to the end when `to_end`).
std::string read_available(int fd, int wait_ms, bool to_end) {
  std::string text;
  char buffer[512];
  pollfd p{fd, POLLIN, 0};
  while (poll(&p, 1, wait_ms) > 0) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, size_t(n));
    if (!to_end) wait_ms = 100;
  }
  return text;
}

void end_child(const child& c) {
  char byte = 0;
  if (write(c.go, &byte, 1) != 1) ADD_FAILURE() << "the child was gone";
  int status = 0;
  waitpid(c.pid, &status, 0);
  close(c.ready);
  close(c.go);
}

// On a terminal each line goes out at its end, so that what a user sees keeps the order in which
// the lines and the standard error's text were written.
TEST(RunnerDebugOutput, ATerminalGetsEachLineAtItsEnd) {
  int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(grantpt(terminal), 0);
  ASSERT_EQ(unlockpt(terminal), 0);
  int user_side = open(ptsname(terminal), O_RDWR | O_NOCTTY);
  ASSERT_GE(user_side, 0);
  termios raw{};
  tcgetattr(user_side, &raw);
  cfmakeraw(&raw);
  tcsetattr(user_side, TCSANOW, &raw);
  child c = start_printing_child(user_side, ending::exit);
  ASSERT_GT(c.pid, 0);
  std::string text;
  for (int i = 0; i < 50 && text.size() < 41; ++i) text += read_available(terminal, 100, false);
  EXPECT_EQ(text, "error:script: first\nbetween\ninfo:script: second\n") << "before the child ends";
  end_child(c);
  close(user_side);
  close(terminal);
}

// Into a pipe the lines are buffered; they go out when the process ends, and before the report of
// a crash (here termination's message on the same pipe).
TEST(RunnerDebugOutput, APipeGetsTheLinesAtTheEndAndBeforeACrashReport) {
  struct {
    const char* name;
    ending end;
    const char* after;
  } cases[] = {{"exit", ending::exit, ""}, {"abort", ending::abort, ""}, {"terminate", ending::terminate, "terminate"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    child printing = start_printing_child(out[1], c.end);
    ASSERT_GT(printing.pid, 0);
    close(out[1]);
    EXPECT_EQ(read_available(out[0], 0, false), "between\n") << "the console's lines wait in the buffer";
    end_child(printing);
    std::string rest = read_available(out[0], 5000, true);
    EXPECT_EQ(rest.rfind("error:script: first\ninfo:script: second\n", 0), 0u) << rest;
    EXPECT_NE(rest.find(c.after, 40), std::string::npos) << rest;
    close(out[0]);
  }
}

}  // namespace
