// The process module "@process": its exports in both kinds of context, the process's id, name,
// arguments, environment and current folder against the process's own answers, and a current
// folder longer than the first read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_folder.h"
#include "xdomjs/runtime/trovex_page.h"
#include "xdomjs/script_features_fixture.h"

namespace {

using script_test::eval_case;
using script_test::expect_evals;

class process_page : public script_test::scripted_page {
public:
  process_page() : scripted_page("<html><body></body></html>", "file:///app/page.htm") {
    // "export *" leaves out a module's default export, so it is exported again by name; P then
    // holds both the named entries and P.default. E gives the tests the environment module to
    // compare with.
    eval("globalThis.P = evalModule('export * from \"@process\"; export {default} from \"@process\"');"
         "globalThis.E = evalModule('export * from \"@env\"');");
  }
};

std::string current_folder() {
  // The answer is empty when getcwd fails, for instance when the path does not fit in PATH_MAX
  // bytes.
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

class ProcessModule : public script_test::every_script_feature {};

TEST_F(ProcessModule, ExportsItsEntriesToDocumentsAndStandaloneScripts) {
  const char* check =
      "const d = Object.getOwnPropertyDescriptors(P.default);"
      "const kinds = Object.keys(d).map(k => k + ':' + (d[k].get ? 'get' : typeof d[k].value) +"
      " (d[k].set ? '+set' : '') + (d[k].enumerable ? 'E' : '') + (d[k].configurable ? 'C' : '') +"
      " (d[k].writable ? 'W' : ''));"
      "Object.keys(P).sort().join() + '|' + kinds.join() + '|' + typeof P.cwd + P.cwd.length";
  // First the sorted export names, then the default object's properties in their own order, then
  // the type and length of cwd. The six getters have no "+set", so nothing there can be assigned.
  std::string expected =
      "argv,browser,cwd,default,env,pid,title|title:getEC,browser:getEC,env:getEC,argv:getEC,pid:getEC,"
      "cwd:functionCW|function0";
  process_page page;
  EXPECT_EQ(page.eval(check), expected);
  // The standalone script has to build P itself, as process_page does for a document, because the
  // check reads P.default.
  EXPECT_EQ(script_test::eval_standalone(
                "globalThis.P = evalModule('export * from \"@process\"; export {default} from \"@process\"');" +
                    std::string(check),
                "@process", "Q"),
            expected);
}

TEST_F(ProcessModule, AnswersAsTheProcessDoes) {
  process_page page;
  std::string pid = std::to_string(getpid());
  // argv is a new array at each access, so its content is compared as JSON while two reads must
  // not be the same object. Only the type of title is checked.
  expect_evals(page, {
                         {"P.default.pid === P.default.pid && P.default.pid === P.pid", "true"},
                         {"P.default.pid", pid.c_str()},
                         {"P.default.browser + ' ' + P.browser", "trovex trovex"},
                         {"typeof P.default.title + typeof P.title", "stringstring"},
                         {"JSON.stringify(P.default.argv) == JSON.stringify(E.arguments())", "true"},
                         {"Array.isArray(P.argv) && P.default.argv !== P.default.argv", "true"},
                     });
  EXPECT_EQ(page.eval("P.cwd()"), current_folder());
  EXPECT_EQ(page.eval("P.default.cwd()"), current_folder());
}

TEST_F(ProcessModule, TheEnvironmentIsReadAtEveryAccessAndNeverWritten) {
  winapi_test::environment_guard before("VELKO_PROCESS_BEFORE", "b");
  process_page page;
  EXPECT_EQ(page.eval("P.env.VELKO_PROCESS_BEFORE + P.default.env.VELKO_PROCESS_BEFORE"), "bb");
  // The variable is set after the page was made, so a copy of the environment taken at start would
  // miss it.
  EXPECT_EQ(page.eval("E.variable('VELKO_PROCESS_SET', 'é1'); P.default.env.VELKO_PROCESS_SET"), "é1");
  EXPECT_EQ(page.eval("Object.keys(P.default.env).length"), page.eval("Object.keys(P.default.env).length"));
  // The writes and the delete act on the object held in e. The later reads go through
  // P.default.env again and get a fresh view: the value set before, the guarded "b", and nothing
  // for the new name.
  EXPECT_EQ(page.eval("const e = P.default.env; e.VELKO_PROCESS_SET = 'x'; e.VELKO_PROCESS_NEW = 'y';"
                      "delete e.VELKO_PROCESS_BEFORE; P.default.env.VELKO_PROCESS_SET + ' ' + P.default.env.VELKO_PROCESS_BEFORE"
                      " + ' ' + P.default.env.VELKO_PROCESS_NEW"),
            "é1 b undefined");
  // The same two facts from the C library: the assignment did not reach the process, and neither
  // did the new name.
  EXPECT_STREQ(std::getenv("VELKO_PROCESS_SET"), "é1");
  EXPECT_EQ(std::getenv("VELKO_PROCESS_NEW"), nullptr);
  // This variable was set by the script and has no guard, so it is removed by hand to keep it from
  // later tests.
  unsetenv("VELKO_PROCESS_SET");
}

// A folder deeper than the first read's 2,048 bytes is read whole on the second.
TEST_F(ProcessModule, ALongCurrentFolderIsReadWhole) {
  winapi_test::temp_folder folder;
  std::filesystem::path deep = folder.path();
  while (deep.string().size() < 3000) deep /= std::string(200, 'd');
  // Each step adds 201 bytes with its separator, and growth stops at the first length of 3,000 or
  // more, so the path stays well below the 4,096 bytes Linux accepts in one call.
  std::filesystem::create_directories(deep);
  std::string saved = current_folder();
  ASSERT_EQ(chdir(deep.c_str()), 0);
  // Taken from getcwd instead of deep, because the system's answer has symbolic links resolved and
  // may be spelled otherwise.
  std::string expected = current_folder();
  process_page page;
  std::string answer = page.eval("P.cwd()");
  // Goes back before the comparisons and before the temporary folder is destroyed, so that neither
  // a failed check nor the cleanup finds the process still inside it.
  ASSERT_EQ(chdir(saved.c_str()), 0);
  EXPECT_GT(expected.size(), 3000u);
  EXPECT_EQ(answer, expected);
}

}  // namespace
