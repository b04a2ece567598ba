// Streams and processes dropped in the middle of their operations. Those whose operations hold
// no promise of theirs (a connect or a queued write, which hold their own; a listening server, a
// child's pipes) are collected while the page lives; those with a read, an accept or a wait
// pending stay until it settles or the page ends. Either way every descriptor they opened is
// closed again once the loop has run (LeakSanitizer checks the records at exit).
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "../stream_page.h"
#include "support/child_fixture.h"
#include "support/temp_folder.h"
#include "tool/async/dispatch.h"
#include "xdomjs/runtime/idle_pump.h"

namespace {

using sys_test::descriptors_settled_at;
using sys_test::open_descriptors;

// The count once the loop has closed what earlier rounds left closing: unchanged for 200 ms,
// within 5 s.
size_t settled_descriptors() {
  size_t now = open_descriptors();
  for (int i = 0, still = 0; i < 500 && still < 20; ++i) {
    qjs::idle_pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    size_t next = open_descriptors();
    still = next == now ? still + 1 : 0;
    now = next;
  }
  return now;
}

// A connected client with more queued to write than its socket takes, a listening TCP and pipe
// server, a connecting client and a child whose three streams are piped.
const char* start_unawaited = R"(
  globalThis.server = new sys.TCP(); server.bind({ip: '127.0.0.1', port: 0}); server.listen();
  globalThis.client = new sys.TCP();
  client.connect({ip: '127.0.0.1', port: server.getsockname().port}).then(() => {
    client.write(new Uint8Array(32 << 20)); globalThis.pending = true;
  });
  globalThis.connecting = new sys.TCP(); connecting.connect({ip: '127.0.0.1', port: server.getsockname().port});
  globalThis.pipeServer = new sys.Pipe(); pipeServer.bind('dropped'); pipeServer.listen();
  globalThis.child = sys.spawn([FIXTURE, 'sleep'], {stdin: 'pipe', stdout: 'pipe', stderr: 'pipe'});
  globalThis.pid = child.pid;
)";

// Besides: the server's accept and the connection it took, a read on the client, a read on the
// child's output and a wait for it.
const char* start_awaited = R"(
  server.accept().then(c => { globalThis.accepted = c; client.read(); child.stdout.read(); child.wait(); });
)";

const char* drop_everything = "server = client = connecting = pipeServer = child = accepted = undefined;";

// The thread's dispatcher is held throughout, so that its loop's descriptors stay as they are;
// the first round opens what stays open for the program (the layer's watch over its children)
// and is not counted.
TEST(DroppedStreams, OperationsInFlightLeaveNoDescriptorOpen) {
  tool::handle<tool::async::dispatch> thread_loop(tool::async::dispatch::current());
  winapi_test::temp_folder runtime;
  winapi_test::runtime_dir_guard guard{runtime.path().string()};
  std::string start = start_unawaited;
  start.replace(start.find("FIXTURE"), 7, sys_test::script_literal(winapi_test::child_fixture_path().string()));
  for (const char* round : {"first", "collected while the page lives", "the page ended"}) {
    SCOPED_TRACE(round);
    bool counted = round[0] != 'f', collected = round[0] == 'c';
    size_t before = settled_descriptors();
    int pid = 0;
    {
      sys_test::stream_page page;
      page.eval(start);
      if (!collected) page.eval(start_awaited);
      ASSERT_TRUE(page.pump_until(collected ? "globalThis.pending === true" : "globalThis.accepted !== undefined"));
      pid = std::stoi(page.eval("pid"));
      if (collected) {
        page.eval(drop_everything);
        JS_RunGC(JS_GetRuntime(page.page.js()));
        EXPECT_EQ(kill(pid, 0), 0) << "a dropped Process leaves its child running";
        kill(pid, SIGKILL);
        EXPECT_EQ(descriptors_settled_at(before), before);
      }
    }
    kill(pid, SIGKILL);
    if (counted) EXPECT_EQ(descriptors_settled_at(before), before);
  }
}

}  // namespace
