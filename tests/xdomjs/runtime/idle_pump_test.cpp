// The idle pump: pending jobs run a few per turn, and a job whose document context has ended
// still runs and reports through the engine context it holds.
#include "xdomjs/runtime/idle_pump.h"

#include <gtest/gtest.h>

#include "xdomjs/script_view_fixture.h"
#include "xdomjs/runtime/runtime.h"

namespace {

using script_test::scripted_page;

bool jobs_pending() { return JS_IsJobPending(qjs::runtime::engine_of_thread()); }

TEST(IdlePump, RunsAtMostTenJobsATurn) {
  scripted_page page("<html><body></body></html>");
  page.eval("globalThis.runs = 0; for (let i = 0; i < 15; i++) Promise.resolve().then(() => runs++);");
  qjs::idle_pump();
  EXPECT_EQ(page.eval("runs"), "10");
  qjs::idle_pump();
  EXPECT_EQ(page.eval("runs"), "15");
  EXPECT_FALSE(jobs_pending());
}

TEST(IdlePump, AJobOutlivingItsContextStillRunsAndReports) {
  scripted_page page("<html><body></body></html>");
  page.eval("globalThis.console = undefined; Promise.resolve().then(() => { throw new Error('late'); });");
  page.ctx->release_script_state();
  ASSERT_TRUE(jobs_pending());
  qjs::idle_pump();
  EXPECT_FALSE(jobs_pending());
  EXPECT_EQ(page.view->sink->all().rfind("Unhandled promise rejection: Error: late", 0), 0u) << page.view->sink->all();
}

}  // namespace
