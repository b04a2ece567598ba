// Standalone scripts: the exit code is the last application.run()'s, 0 when a script never
// ran the loop; scripts come from the host's loader first, then from "home:" and local files.
#include "xdomjs/runtime/bootstrap_context.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/windows/application.h"
#include "tool/os/paths.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/runtime/standalone_application.h"

namespace {

// Only pointers are kept, so the strings must outlive any loader built from them; the tests pass
// literals.
struct served_script {
  const char* url;
  const char* text;
};

// The list is copied into a vector that the lambda captures by value, because the array behind an
// initializer_list ends with the full expression that made the call, while the loader is used
// later.
qjs::resource_loader loader_of(std::initializer_list<served_script> scripts) {
  std::vector<served_script> table(scripts);
  // The URL comes with a length, so it is compared through a string built from exactly that many
  // characters. The first matching entry wins.
  return [table](tool::chars url) {
    for (const served_script& s : table)
      if (std::string(url.start, url.length) == s.url)
        return tool::bytes(reinterpret_cast<const uint8_t*>(s.text), strlen(s.text));
    // Empty bytes tell the caller that this loader has no such script.
    return tool::bytes();
  };
}

TEST(StandaloneScript, ExitCodeIsTheLastRunsAndZeroWithoutOne) {
  mswin::application::instance();
  // quit(3) sits in a promise job, so it is carried out only after the script has gone on to
  // application.run().
  auto loader = loader_of({
      {"this://app/plain.js", "globalThis.x = 6 * 7;"},
      {"this://app/loop.js", "Promise.resolve().then(() => application.quit(3)); application.run();"},
  });
  // The plain script goes first: the code of the last loop is kept between scripts, so after
  // loop.js it would no longer answer 0.
  EXPECT_EQ(qjs::run_standalone_script(tool::chars("this://app/plain.js"), loader), 0);
  EXPECT_EQ(qjs::run_standalone_script(tool::chars("this://app/loop.js"), loader), 3);
  EXPECT_EQ(qjs::standalone_exit_code(), 3);
  mswin::application::release_instance();
}

TEST(StandaloneScript, ApplicationObjectAndGlobals) {
  mswin::application::instance();
  // The exit code is the test's only result: 11 if every condition holds, 12 if any fails. Here
  // quit() comes before run(), and its code must still be the one that run() ends with.
  auto loader = loader_of({{"this://app/check.js",
                            "application.quit(application.start('direct2d') && !application.start('Direct2D') &&"
                            " typeof console == 'object' && typeof document == 'undefined' &&"
                            " typeof window == 'undefined' && typeof location == 'undefined' &&"
                            " typeof fetch == 'undefined' && typeof Request == 'undefined' && typeof Response == 'undefined' &&"
                            " typeof setTimeout == 'undefined' && typeof Tokenizer == 'undefined' && printf('%d', 11) == '11' && scanf('%d', '5')[0] == 5 &&"
                            " new URL('http://h/a.txt').extension == 'txt' ? 11 : 12);"
                            " application.run();"}});
  EXPECT_EQ(qjs::run_standalone_script(tool::chars("this://app/check.js"), loader), 11);
  mswin::application::release_instance();
}

TEST(StandaloneScript, ModulesComeThroughTheHostsLoader) {
  mswin::application::instance();
  auto loader = loader_of({
      {"this://app/main.js",
       "import { n } from './lib/n.js'; import { m } from 'this://app/lib/m.js';"
       " application.quit(n * m); application.run();"},
      {"this://app/lib/n.js", "export const n = 6;"},
      {"this://app/lib/m.js", "export const m = 7;"},
  });
  EXPECT_EQ(qjs::run_standalone_script(tool::chars("this://app/main.js"), loader), 42);
  mswin::application::release_instance();
}

TEST(StandaloneScript, HomeUrlsReadBesideTheExecutable) {
  mswin::application::instance();
  tool::ustring path = tool::home_path(u"velko_standalone_home.js");
  tool::string narrow = tool::string::construct_from_wide(path.to_slice());
  // The file is written where home_path points, which is where the "home:" URL below must find it.
  FILE* f = fopen(narrow.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fputs("Promise.resolve().then(() => application.quit(5)); application.run();", f);
  fclose(f);
  // With no host loader given, the script can only come from the file.
  EXPECT_EQ(qjs::run_standalone_script(tool::chars("home://velko_standalone_home.js"), nullptr), 5);
  // A file that does not exist is reported by a false result. The context's script state is
  // released by hand before its last handle goes.
  tool::handle<qjs::bootstrap_context> missing(new qjs::bootstrap_context(nullptr));
  EXPECT_FALSE(missing->load_script_file(tool::chars("home://velko_no_such_file.js")));
  missing->release_script_state();
  remove(narrow.c_str());
  mswin::application::release_instance();
}

// A script that fails ends with 1, however it failed; one that quits its message loop keeps the
// code it quit with, also when it failed afterwards.
TEST(StandaloneScript, AFailedScriptExitsWithOne) {
  mswin::application::instance();
  // absent.js is not in the table, so the import in unlinked.js cannot be satisfied. In fine.js
  // the rejection has a handler, so it does not count as a failure.
  auto loader = loader_of({
      {"this://app/throws.js", "throw new Error('stop');"},
      {"this://app/syntax.js", "let = ;"},
      {"this://app/unlinked.js", "import { nothing } from './absent.js'; nothing();"},
      {"this://app/rejects.js", "Promise.reject(new Error('nobody caught it'));"},
      {"this://app/late.js", "Promise.resolve().then(() => application.quit(4)); application.run(); throw new Error('after');"},
      {"this://app/fine.js", "Promise.reject(1).catch(() => {});"},
  });
  // The order is part of the expectations: fine.js never runs the loop, so it answers the 4 that
  // late.js left behind and has to come after it.
  struct {
    const char* url;
    int exit_code;
  } cases[] = {
      {"this://app/throws.js", 1},  {"this://app/syntax.js", 1}, {"this://app/unlinked.js", 1},
      {"this://app/rejects.js", 1}, {"this://app/late.js", 4},   {"this://app/fine.js", 4},
  };
  for (const auto& c : cases) EXPECT_EQ(qjs::run_standalone_script(tool::chars(c.url), loader), c.exit_code) << c.url;
  // The last script's catch never ran: its job would stay in the thread's queue, and the pending
  // job would hold back the rejection reports of the documents that later tests load.
  JSRuntime* rt = qjs::runtime::current().engine;
  // Each pass runs one job, and jobs may queue further ones, so the loop asks again until none is
  // pending.
  for (JSContext* job_ctx = nullptr; JS_IsJobPending(rt);) JS_ExecutePendingJob(rt, &job_ctx);
  mswin::application::release_instance();
}

}  // namespace
