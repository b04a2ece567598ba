// A stream or process that a script awaits, held by nothing but the awaiting function or by
// nothing at all (`await sys.spawn(args).wait()`), stays alive through every collection until its
// read, accept or wait settles: the collector runs after each step of the loop here.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "../stream_page.h"
#include "support/child_fixture.h"
#include "xdomjs/runtime/idle_pump.h"

namespace {

TEST(AwaitedObjects, StayAliveThroughCollectionsUntilTheySettle) {
  sys_test::stream_page page;
  std::string fixture = sys_test::script_literal(winapi_test::child_fixture_path().string());
  page.eval("globalThis.outcome = undefined; (async () => {"
            " let s = new sys.TCP(); s.bind({ip: '127.0.0.1', port: 0}); s.listen();"
            " let c = new sys.TCP(); let connected = c.connect({ip: '127.0.0.1', port: s.getsockname().port});"
            " let a = await s.accept(); await connected; await c.write('over tcp'); c.close();"
            " let tcp = await readAll(a); a.close(); s.close();"
            " let p = sys.spawn([" + fixture + ", 'lines', '3', '30'], {stdout: 'pipe'});"
            " let out = await readAll(p.stdout); let s2 = await p.wait();"
            " let s3 = await sys.spawn([" + fixture + ", 'exit', '4']).wait();"
            " let line = text(await sys.spawn([" + fixture + ", 'lines', '1', '30'], {stdout: 'pipe'}).stdout.read());"
            " outcome = [tcp, JSON.stringify(out), s2.exitCode, s3.exitCode, JSON.stringify(line)].join(' ');"
            "})().catch(e => { outcome = 'error ' + e; });");
  JSRuntime* rt = JS_GetRuntime(page.page.js());
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (page.eval("outcome === undefined") == "true" && std::chrono::steady_clock::now() < until) {
    JS_RunGC(rt);
    qjs::idle_pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(page.eval("String(outcome)"), "over tcp \"out 1\\nout 2\\nout 3\\n\" 0 4 \"out 1\\n\"");
}

}  // namespace
