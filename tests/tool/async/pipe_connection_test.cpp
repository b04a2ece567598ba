// Plain TCP connections against a socket server on the loopback address.
#include "tool/async/pipe_connection.h"

#include <gtest/gtest.h>
#include <uv.h>

#include <chrono>
#include <string>
#include <vector>

#include "tool/async/dispatch.h"
#include "tool/async/dispatcher_fixture.h"
#include "tool/async/recording_connection.h"
#include "tool/async/socket_server.h"

namespace tool::async {
namespace {

using testing::closed_port;
using testing::read_exactly;
using testing::recording_connection;
using testing::send_all;
using testing::socket_server;
using events = std::vector<std::string>;

class PipeConnectionTest : public testing::dispatcher_fixture {
protected:
  // False when the connection is still not closed at pump_until's time limit, so a stuck
  // connection fails the test instead of hanging it.
  bool pump_until_closed(recording_connection& c) {
    return pump_until([&] { return c.get_state() == pipe_connection::closed; });
  }
};

TEST_F(PipeConnectionTest, ReceivesUntilThePeerCloses) {
  socket_server server([](int fd) { send_all(fd, "hello, client"); });
  handle<recording_connection> c(new recording_connection(d.ptr()));
  EXPECT_TRUE(c->is_finished());  // never opened
  EXPECT_TRUE(c->connect("127.0.0.1", server.port(), false));
  // Connecting only starts here: even a numeric address is in the resolving state until the loop
  // is pumped.
  EXPECT_EQ(c->get_state(), pipe_connection::resolving);
  EXPECT_TRUE(c->is_alive());
  EXPECT_TRUE(pump_until_closed(*c));
  EXPECT_EQ(c->events, events({"connected", "data", "closed"}));
  EXPECT_EQ(c->received, "hello, client");
  EXPECT_FALSE(c->is_linked());  // reaped
  EXPECT_EQ(c->get_type_name(), chars("tool.pipe_connection"));
  EXPECT_TRUE(c->is_of_type(resource_x<entity>::type_id()));
}

TEST_F(PipeConnectionTest, QueuedWritesArriveInCallOrderOneAtATime) {
  const std::string blocks[] = {std::string(300000, 'a'), std::string(200000, 'b'), "c"};
  // Declared before the server, whose destructor joins the thread that writes it.
  std::string seen;
  socket_server server([&](int fd) {
    // 300000 + 200000 + 1 bytes. The server answers only after reading them, so seen is filled
    // before the client gets "done" and the close.
    seen = read_exactly(fd, 500001);
    send_all(fd, "done");
  });
  handle<recording_connection> c(new recording_connection(d.ptr()));
  c->when_connected = [&](recording_connection& self) {
    EXPECT_TRUE(self.is_ready());
    // Each write reports its full size at once, though the earlier ones have not completed; the
    // second and third have to queue.
    for (auto& b : blocks) EXPECT_EQ(self.write_text(b), b.size());
    EXPECT_EQ(self.writes_done, 0);  // completions come from the loop
  };
  c->connect("localhost", server.port(), false);
  EXPECT_TRUE(pump_until_closed(*c));
  EXPECT_EQ(c->writes_done, 3);
  EXPECT_EQ(seen, blocks[0] + blocks[1] + blocks[2]);
  EXPECT_EQ(c->received, "done");
  EXPECT_EQ(c->error, 0);
}

TEST_F(PipeConnectionTest, WritesBeforeConnectingAreRefused) {
  handle<recording_connection> c(new recording_connection(d.ptr()));
  // 0 bytes taken and no error event, so the return value is the only sign of the refusal.
  EXPECT_EQ(c->write_text("early"), 0u);
  EXPECT_EQ(c->write_text(""), 0u);
  EXPECT_TRUE(c->events.empty());
}

TEST_F(PipeConnectionTest, CloseAnswersByState) {
  // Waiting for a byte that is not sent keeps the server's side open until the client closes.
  socket_server server([](int fd) { read_exactly(fd, 1); });
  handle<recording_connection> c(new recording_connection(d.ptr()));
  // Closing an idle connection answers 0 and changes nothing.
  EXPECT_EQ(c->close(), 0);
  EXPECT_EQ(c->get_state(), pipe_connection::idle);
  EXPECT_TRUE(c->events.empty());
  c->connect("127.0.0.1", server.port(), false);
  EXPECT_TRUE(pump_until([&] { return c->has("connected"); }));
  // 0 also answers a close that starts the closing and one repeated during it; 1 comes only once
  // the state is closed. The repeats add no second "closed" event.
  EXPECT_EQ(c->close(), 0);
  EXPECT_EQ(c->get_state(), pipe_connection::closing);
  EXPECT_EQ(c->close(), 0);
  EXPECT_TRUE(pump_until_closed(*c));
  EXPECT_EQ(c->close(), 1);
  EXPECT_EQ(c->events, events({"connected", "closed"}));
  EXPECT_FALSE(c->connect("127.0.0.1", server.port(), false));  // not reopened
}

// A label longer than 63 characters: the resolver refuses the name without asking a server.
const std::string unresolvable = std::string(64, 'a') + ".test";

// One way for a connect to fail, with the libuv code that on_error must receive.
struct failure_case {
  const char* name;
  std::string host;
  int code;
};

TEST_F(PipeConnectionTest, FailuresReportTheErrorThenClose) {
  const failure_case cases[] = {
      {"refused", "127.0.0.1", UV_ECONNREFUSED},
      {"unresolvable", unresolvable, UV_EAI_NONAME},
  };
  for (const auto& f : cases) {
    SCOPED_TRACE(f.name);
    handle<recording_connection> c(new recording_connection(d.ptr()));
    // True even though the attempt will fail: both failures are found later, while the loop runs.
    EXPECT_TRUE(c->connect(chars(f.host.c_str()), closed_port(), false));
    EXPECT_TRUE(pump_until_closed(*c));
    // No "connected" comes first. On Linux the refused case records "error -111", then "closed".
    EXPECT_EQ(c->events, events({"error " + std::to_string(f.code), "closed"}));
  }
}

TEST_F(PipeConnectionTest, HostWithAZeroByteIsRefused) {
  handle<recording_connection> c(new recording_connection(d.ptr()));
  // The length is given, 9 + 1 + 4 = 14, so that the zero byte and what follows it reach connect;
  // a plain C string would end at "localhost".
  EXPECT_FALSE(c->connect(chars("localhost\0evil", 14), 80, false));
  // Refused inside connect itself: the error is there without a pump, and no "closed" follows.
  EXPECT_EQ(c->events, events({"error " + std::to_string(UV_EINVAL)}));
  EXPECT_TRUE(c->is_finished());
}

TEST_F(PipeConnectionTest, ConnectsOverIpv6) {
  socket_server server([](int fd) { send_all(fd, "six"); }, true);
  handle<recording_connection> c(new recording_connection(d.ptr()));
  c->connect("::1", server.port(), false);
  EXPECT_TRUE(pump_until_closed(*c));
  EXPECT_EQ(c->received, "six");
}

// The owner closes and lets go while the name is still being resolved: the resolution's own
// reference keeps the connection until its answer has come back.
TEST_F(PipeConnectionTest, CloseWhileResolvingThenLetGo) {
  weak_handle<entity> watch;
  {
    handle<recording_connection> c(new recording_connection(d.ptr()));
    watch = c.ptr();
    c->connect("localhost", closed_port(), false);
    c->close();
    EXPECT_EQ(c->get_state(), pipe_connection::closing);
    // The hook is stored in the connection, so it still catches a late connect after the handle
    // above is gone.
    c->when_connected = [&](recording_connection&) { ADD_FAILURE() << "connected after close"; };
  }
  // The weak handle empties when the last reference goes, which needs the loop to deliver the
  // resolver's answer.
  EXPECT_TRUE(pump_until([&] { return !watch; }));
  EXPECT_FALSE(d->has_pending_work());
}

// A new connection counts as finished, so a pump can reap it before it is connected; the
// connect links it back, and the list then keeps it after its owner has let go.
TEST_F(PipeConnectionTest, ConnectAfterBeingReapedRejoinsTheList) {
  // After sending, the server waits for a byte or the peer's close, so it is the client that ends
  // the connection.
  socket_server server([](int fd) {
    send_all(fd, "x");
    read_exactly(fd, 1);
  });
  handle<recording_connection> c(new recording_connection(d.ptr()));
  weak_handle<entity> watch(c.ptr());
  d->pump();
  EXPECT_FALSE(c->is_linked());
  // Closes from inside the data callback, with no owner's handle left by then.
  c->when_data = [](recording_connection& self) { self.close(); };
  c->connect("127.0.0.1", server.port(), false);
  EXPECT_TRUE(c->is_linked());
  c.reset();
  EXPECT_TRUE(watch);
  EXPECT_TRUE(pump_until([&] { return !watch; }));
}

TEST_F(PipeConnectionTest, DispatcherShutdownClosesResolvingAndConnected) {
  socket_server server([](int fd) { read_exactly(fd, 1); });
  handle<recording_connection> open(new recording_connection(d.ptr()));
  open->connect("127.0.0.1", server.port(), false);
  EXPECT_TRUE(pump_until([&] { return open->has("connected"); }));
  handle<recording_connection> resolving(new recording_connection(d.ptr()));
  // Not pumped after this, so it is still resolving when the dispatcher goes.
  resolving->connect("127.0.0.1", closed_port(), false);
  auto start = std::chrono::steady_clock::now();
  // Drops the fixture's reference, which shuts the dispatcher down. The two local handles keep the
  // connections, so their final states can be read afterwards.
  d.reset();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(ms, 200);  // the loop closed without waiting on open handles
  EXPECT_EQ(open->get_state(), pipe_connection::closed);
  EXPECT_EQ(resolving->get_state(), pipe_connection::closed);
  EXPECT_EQ(open->events, events({"connected", "closed"}));
}

}  // namespace
}  // namespace tool::async
