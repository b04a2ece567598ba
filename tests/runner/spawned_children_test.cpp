// A standalone script's children end with velko: once its loop quits, and when it is sent
// SIGTERM while its loop runs; the front end's client is such a child.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>

#include "runner/runner_process.h"
#include "support/process_state.h"

namespace {

TEST(RunnerSpawnedChildren, EndWithTheProgram) {
  struct {
    const char* name;
    const char* then;  // after the start
    bool terminated;   // the test sends SIGTERM once the child started
  } cases[] = {
      {"the loop quits", "Promise.resolve().then(() => application.quit(0));", false},
      {"SIGTERM to the program", "application.run();", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    runner_test::app_folder folder;
    folder.write("run.js", std::string("import * as sys from '@sys';\n"
                                       "const p = sys.spawn(['/bin/sleep', '30']);\n"
                                       "console.log('child ' + p.pid);\n") +
                               c.then + "\n");
    int child = 0;
    auto watch = [&](pid_t pid, const std::string& output) {
      size_t at = output.find("child ");
      if (child || at == std::string::npos || output.find('\n', at) == std::string::npos) return;
      child = std::stoi(output.substr(at + 6));
      if (c.terminated) kill(pid, SIGTERM);
    };
    runner_test::run_result r = folder.run(folder.program(), {"run.js"}, {}, watch);
    ASSERT_GT(child, 0) << r.output;
    if (!c.terminated) EXPECT_EQ(r.exit_code, 0) << r.output;  // a signal's end has no exit code
    EXPECT_TRUE(winapi_test::process_ends(child, 100)) << "the child outlived the program";
    kill(child, SIGKILL);
  }
}

}  // namespace
