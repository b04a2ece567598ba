// velko asked to end from outside on a display (SDL's dummy driver, where no headless run
// closes the window): the first signal closes the window as a user would, and a page that asks
// to stay keeps it until a second signal ends the loop with 128 + the signal's number.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>

#include "runner/runner_process.h"

namespace {

TEST(RunnerEnding, SignalsCloseTheWindowThenEndTheLoop) {
  const char* const staying = "document.on('closerequest', (e) => { console.log('asked to close'); e.preventDefault(); return true; });";
  struct {
    const char* name;
    const char* script;  // in the page
    int exit_code;
  } cases[] = {
      {"a page that lets its window close", "", 0},
      {"a page that asks to stay", staying, 128 + SIGINT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    runner_test::app_folder folder;
    folder.write("main.htm", std::string("<html><body><script>") + c.script + "console.log('ready');</script></body></html>");
    int sent = 0;
    auto answer = [&](pid_t pid, const std::string& output) {
      if (sent == 0 && output.find("info:script: ready\n") != std::string::npos) sent = 1, kill(pid, SIGTERM);
      if (sent == 1 && output.find("asked to close\n") != std::string::npos) sent = 2, kill(pid, SIGINT);
    };
    runner_test::run_result r =
        folder.run(folder.program(), {"main.htm"}, {{"VELKO_DISPLAY", "sdl"}, {"SDL_VIDEODRIVER", "dummy"}}, answer);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.output;
    EXPECT_EQ(sent, c.exit_code ? 2 : 1) << r.output;
  }
}

}  // namespace
