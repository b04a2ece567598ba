// TCP streams against Python's socket peers on the loopback: echoes both ways, a server that
// accepts two clients that connected before it asked, a refused connection, shutdown; and the
// class's edge cases with their Windows error numbers.
#include <gtest/gtest.h>

#include <string>

#include "../python_peer.h"
#include "../stream_page.h"

namespace {

using sys_test::python_peer;
using sys_test::stream_page;

// Exercises sys.TCP over the loopback, with Python processes as the other end so that the class is
// not only tested against itself. A Python server prints a line with its port, which port_of cuts
// out for the script to connect to; for the opposite direction the script binds port 0 and hands
// the port it was given to a Python client. What the script saw comes back from run_async, and
// what the client saw is read from its lines. The last test keeps one connection in page globals
// and its steps build on each other.
std::string port_of(const std::string& ready) { return ready.substr(ready.find(' ') + 1); }

TEST(TcpStreams, EchoesBothWaysWithPythonsPeers) {
  stream_page page;
  python_peer server({"tcp-echo-server"});
  std::string port = port_of(server.line());
  // port_of returns a line without a space whole, because npos + 1 wraps to 0; a peer that printed
  // nothing therefore gives an empty port and stops the test here.
  ASSERT_FALSE(port.empty());
  // shutdown ends only the sending side. The echo server then sees the end of its input, and
  // readAll can still collect everything up to the end of the reply.
  EXPECT_EQ(page.run_async("let c = new sys.TCP(); await c.connect({ip: '127.0.0.1', port: " + port +
                           "}); await c.write('hello over tcp'); await c.write(new Uint8Array([33, 10]));"
                           " await c.shutdown(); let got = await readAll(c); c.close(); return got;"),
            "ok: hello over tcp!\n");

  page.eval("globalThis.s = new sys.TCP(); s.bind({ip: '127.0.0.1', port: 0}); s.listen();");
  python_peer client({"tcp-client", page.eval("s.getsockname().port"), "hello back"});
  // read gives undefined at the end of the stream, which ends the loop; an empty result would not
  // be the same thing.
  EXPECT_EQ(page.run_async("let c = await s.accept(); for (let b; (b = await c.read()) !== undefined;) await c.write(b);"
                           " let peer = c.getpeername(); c.close(); s.close(); return peer.family + ' ' + peer.ip;"),
            "ok: 2 127.0.0.1");
  EXPECT_EQ(client.line(), "connected");
  EXPECT_EQ(client.line(), "hello back");
}

// Both clients are connected before the first accept is asked for: each accept takes one.
TEST(TcpStreams, AServerAcceptsTwoClientsThatCameFirst) {
  stream_page page;
  page.eval("globalThis.s = new sys.TCP(); s.bind({ip: '127.0.0.1', port: 0}); s.listen();");
  std::string port = page.eval("s.getsockname().port");
  python_peer first({"tcp-client", port, "first"}), second({"tcp-client", port, "second"});
  // Waiting for both lines is what puts the clients first: the system completes connections to a
  // listening socket before anyone accepts them.
  ASSERT_EQ(first.line(), "connected");
  ASSERT_EQ(second.line(), "connected");
  // The clients are separate processes and may arrive in either order, so the texts are sorted
  // before they are compared.
  EXPECT_EQ(page.run_async("let got = [];"
                           " for (let i = 0; i < 2; ++i) {"
                           "   let c = await s.accept(); let t = await readAll(c); await c.write(t.toUpperCase());"
                           "   got.push(t); c.close();"
                           " }"
                           " s.close(); return got.sort().join();"),
            "ok: first,second");
  EXPECT_EQ(first.line(), "FIRST");
  EXPECT_EQ(second.line(), "SECOND");
}

TEST(TcpStreams, ARefusedConnectionAndShutdown) {
  stream_page page;
  EXPECT_EQ(page.run_async("let c = new sys.TCP(); try { await c.connect({ip: '127.0.0.1', port: " +
                           std::to_string(sys_test::free_loopback_port()) + "}); return 'connected' } finally { c.close(); }"),
            "error: -4078 connection refused");
  python_peer server({"tcp-echo-server"});
  std::string port = port_of(server.line());
  // The second shutdown is asked for while the first is pending and throws at once, without
  // harming the first, which is still awaited, or the echo that follows.
  EXPECT_EQ(page.run_async("let c = new sys.TCP(); await c.connect({ip: '127.0.0.1', port: " + port +
                           "}); await c.write('x'); let first = c.shutdown(); let second = errnoOf(() => c.shutdown());"
                           " await first; let got = await readAll(c); c.close(); return second + ' ' + got;"),
            "ok: -4053 x");
}

TEST(TcpStreams, EdgeCasesWithTheirWindowsNumbers) {
  stream_page page;
  python_peer server({"tcp-echo-server"});
  std::string port = port_of(server.line());
  page.eval("globalThis.c = new sys.TCP();");
  ASSERT_EQ(page.run_async("await c.connect({ip: '127.0.0.1', port: " + port + "}); return 1;"), "ok: 1");
  // The read stored in `r1` stays pending through the whole table and is settled by the echo
  // further down, so `c` must not be closed or read in between. The address 'localhost' gives the
  // same number as the malformed '::1x': host names are not looked up here.
  script_test::expect_evals(page.page, {
      {"globalThis.r1 = c.read(); errnoOf(() => c.read())", "-4082"},
      {"errnoOf(() => c.connect({ip: 'localhost', port: 1}))", "-4089"},
      {"errnoOf(() => new sys.TCP().bind({ip: '::1x', port: 1}))", "-4089"},
      {"errnoOf(() => new sys.TCP(99))", "InternalError: couldn't initialize TCP handle"},
      {"errnoOf(() => sys.TCP())", "TypeError: must be called with new"},
      {"errnoOf(() => c.write(42))", "TypeError: not a TypedArray"},
      {"errnoOf(() => sys.TCP.prototype.read.call(new sys.Pipe()))", "TypeError: TCP object expected"},
      {"errnoOf(() => sys.TCP.prototype.close.call({}))", "TypeError: TCP object expected"},
      {"[sys.TCP.length, sys.TCP.IPV6ONLY, Object.getOwnPropertyDescriptor(sys.TCP, 'IPV6ONLY').writable].join()",
       "1,1,false"},
      {"Object.prototype.toString.call(c) + ' ' + (c instanceof sys.TCP)", "[object TCP] true"},
      {"typeof c.fileno()", "number"},
      {"let srv = new sys.TCP(); srv.bind({ip: '127.0.0.1', port: 0}); srv.listen(); let first = srv.accept();"
       " let second = errnoOf(() => srv.accept()); srv.close(); second",
       "-4082"},
      {"let s6 = new sys.TCP(23); s6.bind({ip: '::1', port: 0}, sys.TCP.IPV6ONLY); let n = s6.getsockname(); s6.close();"
       " [n.family, n.ip, Object.keys(n).join(' ')].join()",
       "23,::1,family ip port flowinfo scopeId"},
  });
  // The view starts at byte 2 and is 3 long, so 65, 66, 67 must go out and neither their
  // neighbours nor the whole buffer. The empty write before it resolves and adds nothing to the
  // echo.
  EXPECT_EQ(page.run_async("let views = new Uint8Array([1, 2, 65, 66, 67, 3]);"
                           " let empty = c.write(''); await c.write(new Uint8Array(views.buffer, 2, 3));"
                           " await empty; return text(await r1);"),
            "ok: ABC");
  // Closing settles the pending read with undefined, which join prints as nothing before the first
  // comma. A second close is accepted quietly, while later calls throw.
  EXPECT_EQ(page.run_async("let r = c.read(); c.close(); c.close(); let v = await r;"
                           " return [v, errnoOf(() => c.fileno()), errnoOf(() => c.read()), errnoOf(() => c.accept())].join();"),
            "ok: ,-4083,-4071,-4071");
}

}  // namespace
