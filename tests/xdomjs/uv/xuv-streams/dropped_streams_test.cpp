// Streams and processes dropped in the middle of their operations: a pending accept, connect,
// read and queued write, a pipe server, a child with piped streams and a pending wait. Whether
// the collector takes the objects while the page lives or the page itself ends, every descriptor
// they opened is closed again once the loop has run (LeakSanitizer checks the records at exit).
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

size_t open_descriptors() {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

// Pumps the thread's loop until the count is back at `expected`, within 5 s; the count then.
size_t descriptors_settled_at(size_t expected) {
  size_t now = open_descriptors();
  for (int i = 0; i < 500 && now != expected; ++i) {
    qjs::idle_pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    now = open_descriptors();
  }
  return now;
}

const char* start_everything = R"(
  globalThis.server = new sys.TCP(); server.bind({ip: '127.0.0.1', port: 0}); server.listen();
  globalThis.client = new sys.TCP();
  globalThis.connecting = client.connect({ip: '127.0.0.1', port: server.getsockname().port});
  globalThis.pipeServer = new sys.Pipe(); pipeServer.bind('dropped'); pipeServer.listen(); pipeServer.accept();
  globalThis.child = sys.spawn([FIXTURE, 'sleep'], {stdin: 'pipe', stdout: 'pipe', stderr: 'pipe'});
  globalThis.pid = child.pid; child.stdout.read(); child.wait();
)";

// The client is connected and its server's accept taken: then a read and a write of more than
// the socket takes are left pending on it.
const char* pend_on_connection = R"(
  globalThis.accepted = server.accept(); connecting.then(() => {
    client.read(); client.write(new Uint8Array(32 << 20)); globalThis.pending = true;
  });
)";

const char* drop_everything = "server = client = connecting = pipeServer = child = accepted = undefined;";

// The thread's dispatcher is held throughout, so that its loop's descriptors stay as they are;
// the first round opens what stays open for the program (the layer's watch over its children)
// and is not counted.
TEST(DroppedStreams, OperationsInFlightLeaveNoDescriptorOpen) {
  tool::handle<tool::async::dispatch> thread_loop(tool::async::dispatch::current());
  winapi_test::temp_folder runtime;
  winapi_test::runtime_dir_guard guard{runtime.path().string()};
  std::string fixture = sys_test::script_literal(winapi_test::child_fixture_path().string());
  std::string start = start_everything;
  start.replace(start.find("FIXTURE"), 7, fixture);
  for (const char* round : {"first", "collected while the page lives", "the page ended"}) {
    SCOPED_TRACE(round);
    bool counted = round[0] != 'f', collected = round[0] == 'c';
    size_t before = open_descriptors();
    int pid = 0;
    {
      sys_test::stream_page page;
      page.eval(start);
      page.eval(pend_on_connection);
      ASSERT_TRUE(page.pump_until("globalThis.pending === true"));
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
