// evalModule waits for the promise of the module's evaluation: a module that awaits, or that
// imports one that does, gives its namespace once done, or after 100 rounds of jobs when its
// await takes longer or never settles. A module that fails to link throws in the caller; a
// body that fails rejects, which the rejection report tells.
#include <gtest/gtest.h>

#include "xdomjs/script_view_fixture.h"

namespace {

using script_test::scripted_page;

TEST(EvalModule, WaitsForTheModulesEvaluation) {
  scripted_page page("<html><body></body></html>");
  page.view->sources["http://app/slow.js"] = "export let ready = false; await null; await null; ready = true;";
  struct {
    const char* expression;
    const char* expected;
  } cases[] = {
      {"evalModule('export const v = await Promise.resolve(5);').v", "5"},
      {"evalModule('import { ready } from \"./slow.js\"; export const seen = ready;').seen", "true"},
      {"let never = evalModule('export let s = 1; await new Promise(() => {}); s = 2;'); never.s", "1"},
      {"let slow = evalModule('export let n = 0; for (let i = 0; i < 300; i++) { await null; n++; }');"
       " slow.n > 0 && slow.n < 300",
       "true"},
      {"try { evalModule('import { nope } from \"./self.js\";', 'http://app/self.js') } catch (e) { e.name }",
       "SyntaxError"},
  };
  for (const auto& c : cases) EXPECT_EQ(page.eval(c.expression), c.expected) << c.expression;
  // The slow module's remaining awaits are this page's to finish, not a later test's.
  JSContext* job_ctx = nullptr;
  while (JS_ExecutePendingJob(JS_GetRuntime(page.js()), &job_ctx) > 0) {
  }
  EXPECT_EQ(page.eval("slow.n"), "300");
}

TEST(EvalModule, AFailingBodyIsReportedAsARejection) {
  scripted_page page("<html><body></body></html>");
  EXPECT_EQ(page.eval("typeof evalModule('await null; throw new Error(\"late body\")')"), "object");
  std::string out = page.view->sink->all();
  EXPECT_NE(out.find("Unhandled promise rejection: Error: late body"), std::string::npos) << out;
}

}  // namespace
