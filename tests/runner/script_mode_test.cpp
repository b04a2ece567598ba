// Standalone scripts run through velko: their exit codes, their modules from the application
// archive, and the console lines of their errors.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "runner/runner_process.h"

namespace {

using runner_test::app_folder;

// A script that fails prints its error and ends with 1, so that a shell can tell it from one
// that went well.
TEST(RunnerScriptMode, ExitCodeIsTheLastMessageLoopsOrOneForAFailedScript) {
  struct {
    const char* name;
    const char* script;
    int exit_code;
    const char* printed;
  } cases[] = {
      {"quit then run", "application.quit(3); application.run();", 3, ""},
      {"quit without a loop", "application.quit(5); 7;", 0, ""},
      {"no loop at all", "console.log('done');", 0, "done"},
      {"a thrown error", "throw new Error('stop');", 1, "Error: stop"},
      {"a syntax error", "let = ;", 1, "SyntaxError"},
      {"a module that does not link", "import { n } from './absent.js';", 1, "absent.js"},
  };
  app_folder folder;
  for (const auto& c : cases) {
    folder.write("run.js", c.script);
    runner_test::run_result r = folder.run(folder.program(), {"run.js"});
    EXPECT_EQ(r.exit_code, c.exit_code) << c.name << "\n" << r.output;
    EXPECT_NE(r.output.find(c.printed), std::string::npos) << c.name << "\n" << r.output;
  }
}

TEST(RunnerScriptMode, ModulesOfAnArchivedScriptComeFromTheArchive) {
  app_folder folder;
  folder.write("app/run.js",
               "import { answer } from 'this://app/lib/answer.js';\n"
               "import { twice } from './lib/twice.js';\n"
               "console.log('answer ' + twice(answer));\n");
  folder.write("app/lib/answer.js", "export const answer = 21;\n");
  folder.write("app/lib/twice.js", "export function twice(n) { return 2 * n; }\n");
  runner_test::run_result r = folder.run(folder.program_with_archive(folder.path() / "app"), {});
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find("info:script: answer 42\n"), std::string::npos) << r.output;
}

TEST(RunnerScriptMode, ErrorsPrintSeverityAndSourcePrefixesOnTheConsole) {
  app_folder folder;
  folder.write("run.js", "console.error('first'); console.warn('second'); console.error('third');\n");
  runner_test::run_result r = folder.run(folder.program(), {"run.js"});
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find("error:script: first\nwarning:script: second\nerror:script: third\n"), std::string::npos)
      << r.output;
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "conout$")) << "the console is the process's own output";
}

// Lines buffered in blocks arrive whole and in order when the script ends.
TEST(RunnerScriptMode, ManyConsoleLinesArriveWholeAndInOrder) {
  app_folder folder;
  folder.write("run.js", "for (let i = 0; i < 3000; ++i) console.log('line ' + i);\n");
  runner_test::run_result r = folder.run(folder.program(), {"run.js"});
  EXPECT_EQ(r.exit_code, 0) << r.output;
  std::string expected;
  for (int i = 0; i < 3000; ++i) expected += "info:script: line " + std::to_string(i) + "\n";
  EXPECT_NE(r.output.find(expected), std::string::npos) << r.output.substr(0, 2000);
}

// The console's lines are buffered, and written out before the message loop waits: a script
// whose loop waits for a file that the test writes only once it has read the line ends by itself.
TEST(RunnerScriptMode, ConsoleLinesReachAPipeBeforeTheLoopWaits) {
  app_folder folder;
  folder.write("run.js",
               "console.log('waiting');\n"
               "function poll() { import('./go.js').catch(() => Promise.resolve().then(poll)); }\n"
               "poll();\n"
               "application.run();\n");
  bool written = false;
  runner_test::run_result r = folder.run(folder.program(), {"run.js"}, {}, [&](pid_t, const std::string& output) {
    if (written || output.find("info:script: waiting\n") == std::string::npos) return;
    folder.write("go.js", "application.quit(4);\n");
    written = true;
  });
  EXPECT_TRUE(written) << r.output;
  EXPECT_EQ(r.exit_code, 4) << r.output;
}

// A standalone script starts with the system's own libraries and ICU's data alone: every other
// library is linked from its archive or opened by the first run that needs it. The loader lists
// each object it loads ("file=NAME [N];"), dynamically loaded ones too.
TEST(RunnerScriptMode, AScriptLoadsOnlyTheSystemLibrariesAndIcuData) {
  // Names without their versions.
  const std::set<std::string> allowed = {"libc", "libm", "libgcc_s", "libicudata",
                                         // the sanitizers' runtimes, and the C++ runtime they load
                                         "libasan", "libubsan", "libstdc++"};
  app_folder folder;
  folder.write("run.js", "console.log('started');\n");
  runner_test::run_result r = folder.run(folder.program(), {"run.js"}, {{"LD_DEBUG", "files"}});
  EXPECT_EQ(r.exit_code, 0) << r.output;
  std::set<std::string> loaded;
  std::istringstream lines(r.output);
  for (std::string line; std::getline(lines, line);) {
    size_t at = line.find("file=");
    if (at == std::string::npos || line.find(" [", at) == std::string::npos) continue;
    std::string name = line.substr(at + 5, line.find(" [", at) - at - 5);
    name = name.substr(name.rfind('/') + 1);
    loaded.insert(name.substr(0, name.find(".so")));
  }
  EXPECT_TRUE(loaded.count("libicudata")) << "ICU's data are handed over at start\n" << r.output;
  for (const std::string& name : loaded) EXPECT_TRUE(allowed.count(name)) << name << " was loaded";
}

}  // namespace

// "@env" hands a script the list the runner was started with, each argument as it was.
TEST(RunnerScriptMode, TheEnvironmentModuleGivesTheRunnersArguments) {
  app_folder folder;
  folder.write("run.js",
               "import * as env from '@env';\n"
               "console.log('arguments ' + env.arguments().map(a => JSON.stringify(a)).join(' '));\n");
  std::vector<std::string> arguments{"run.js", "two words", "say \"hi\"", "-x", "tab\there", "é"};
  runner_test::run_result r = folder.run(folder.program(), arguments);
  EXPECT_EQ(r.exit_code, 0) << r.output;
  auto quoted = [](const std::string& text) {
    std::string out = "\"";
    for (char c : text) out += c == '"' ? "\\\"" : c == '\t' ? "\\t" : std::string(1, c);
    return out + "\"";
  };
  std::string expected = "arguments " + quoted(folder.program().string());
  for (const std::string& a : arguments) expected += " " + quoted(a);
  EXPECT_NE(r.output.find(expected + "\n"), std::string::npos) << expected << "\n" << r.output;
}
