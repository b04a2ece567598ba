// UDP sockets: echoes over the IPv4 and IPv6 loopback against Python's peer, the class's edge
// cases with their Windows error numbers, and datagrams from a raw sender that no script would
// send (empty, the largest, many at once) arriving whole or cut, never past the size asked.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "../python_peer.h"
#include "../stream_page.h"

namespace {

using sys_test::python_peer;
using sys_test::stream_page;

// Checks sys.UDP in four ways: against a Python echo peer, against itself, against a plain C
// socket, and when it is dropped. Scripts return their findings joined into one string, so that
// data, flags and addresses are compared together. In the edge cases a socket sends to its own
// address, and a receive started early is answered only near the end, so the order of the steps
// matters. The plain socket is there for datagrams that the script side would not produce, and the
// last test counts open descriptors before and after a page.
TEST(UdpSockets, EchoesOverBothLoopbacks) {
  stream_page page;
  for (const char* host : {"127.0.0.1", "::1"}) {
    python_peer server({"udp-echo-server", host});
    std::string ready = server.line();
    ASSERT_FALSE(ready.empty()) << host;
    std::string port = ready.substr(ready.find(' ') + 1);
    std::string family = std::string(host) == "::1" ? "23" : "2";
    // Bytes 33 and 63 arrive as "!?", so both text and typed arrays are covered. The sender's
    // address must be the peer's own, and the expected text ends in a comma because the result's
    // prototype is null, which join prints as nothing.
    EXPECT_EQ(page.run_async("let u = new sys.UDP(" + family + "); let to = {ip: '" + host + "', port: " + port + "};"
                             " await u.send('hello over udp', to); let d = await u.recv();"
                             " await u.send(new Uint8Array([33, 63]), to); let e = await u.recv(); u.close();"
                             " return [text(d.data) + text(e.data), d.flags, d.addr.family, d.addr.ip, d.addr.port,"
                             " Object.keys(d).join(' '), Object.getPrototypeOf(d)].join();"),
              "ok: hello over udp!?,0," + family + "," + host + "," + port + ",data flags addr,")
        << host;
  }
}

TEST(UdpSockets, EdgeCasesWithTheirWindowsNumbers) {
  stream_page page;
  // Port 0 lets the system choose, and `here` keeps the address it chose, so `u` can send to
  // itself later.
  page.eval("globalThis.u = new sys.UDP(); u.bind({ip: '127.0.0.1', port: 0}); globalThis.here = u.getsockname();");
  // `r1` asks for 4 bytes and stays pending through the table, which is why another recv is
  // refused; the ten-letter datagram sent afterwards settles it, cut to "abcd".
  script_test::expect_evals(page.page, {
      {"globalThis.r1 = u.recv(4); errnoOf(() => u.recv())", "-4082"},
      {"errnoOf(() => u.send('no address'))", "-4076"},
      {"let c = new sys.UDP(); c.connect(here); let twice = errnoOf(() => c.connect(here));"
       " let named = errnoOf(() => c.send('x', here)); let peer = c.getpeername().port === here.port; c.close();"
       " [twice, named, peer].join()",
       "-4069,-4069,true"},
      {"errnoOf(() => u.getpeername()) + ' ' + errnoOf(() => new sys.UDP().getsockname())", "-4053 -4083"},
      {"errnoOf(() => u.send('x', {ip: 'localhost', port: 1}))", "-4089"},
      {"errnoOf(() => new sys.UDP().bind({ip: '1.2.3.4.5', port: 1}))", "-4089"},
      {"errnoOf(() => u.send(42, here))", "TypeError: not a TypedArray"},
      {"errnoOf(() => new sys.UDP(99))", "InternalError: couldn't initialize UDP handle"},
      {"errnoOf(() => sys.UDP())", "TypeError: must be called with new"},
      {"errnoOf(() => sys.UDP.prototype.recv.call(new sys.TCP()))", "TypeError: UDP object expected"},
      {"errnoOf(() => sys.TCP.prototype.read.call(u))", "TypeError: TCP object expected"},
      {"[sys.UDP.length, sys.UDP.IPV6ONLY, sys.UDP.PARTIAL, sys.UDP.REUSEADDR,"
       " JSON.stringify(Object.getOwnPropertyDescriptor(sys.UDP, 'PARTIAL'))].join()",
       "1,1,2,4,{\"value\":2,\"writable\":false,\"enumerable\":false,\"configurable\":false}"},
      {"Object.getOwnPropertyNames(sys.UDP.prototype).map(n => n + sys.UDP.prototype[n].length).join()",
       "close0,recv1,send2,fileno0,getsockname0,getpeername0,connect1,bind2,constructor1"},
      {"Object.prototype.toString.call(u) + ' ' + (u instanceof sys.UDP) + ' ' + typeof u.fileno()", "[object UDP] true number"},
      {"let six = new sys.UDP(23); six.bind({ip: '::1', port: 0}, sys.UDP.IPV6ONLY); let n = six.getsockname(); six.close();"
       " [n.family, n.ip, Object.keys(n).join(' ')].join()",
       "23,::1,family ip port flowinfo scopeId"},
  });
  // a datagram longer than the size asked arrives cut, with the PARTIAL flag
  EXPECT_EQ(page.run_async("await u.send('abcdefghij', here); let d = await r1;"
                           " return [text(d.data), d.data.byteLength, d.flags, d.addr.port === here.port].join();"),
            "ok: abcd,4,2,true");
  // A receive cut off by close resolves and does not reject: its object has the single key `data`,
  // set to undefined. Closing twice is accepted, but later calls throw.
  EXPECT_EQ(page.run_async("let r = u.recv(); u.close(); u.close(); let v = await r;"
                           " return [Object.keys(v).join(), v.data, Object.getPrototypeOf(v),"
                           " errnoOf(() => u.fileno()), errnoOf(() => u.recv()), errnoOf(() => u.send('x', here))].join();"),
            "ok: data,,,-4083,-4071,-4071");
}

// Sends raw datagrams from a socket of the test to the port.
void send_datagrams(int port, const std::string& bytes, int count) {
  int s = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(uint16_t(port));
  // Each sendto makes one datagram, even for an empty string, so the "empty" case with a count of
  // 2 must lead to two receives.
  for (int i = 0; i < count; ++i) sendto(s, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  close(s);
}

TEST(UdpSockets, DatagramsNoScriptWouldSend) {
  stream_page page;
  // `take` receives one datagram after the other and notes each as length/flags: "5/0" is five
  // bytes that arrived whole, "1/2" one byte of a longer datagram with the PARTIAL flag.
  page.eval("globalThis.u = new sys.UDP(); u.bind({ip: '127.0.0.1', port: 0});"
            " globalThis.take = async (size, n) => { let got = []; for (let i = 0; i < n; ++i) {"
            " let d = await u.recv(size); got.push(d.data.byteLength + '/' + d.flags); } return got.join(' '); };");
  int port = std::stoi(page.eval("u.getsockname().port"));
  std::string burst = "ok:";
  for (int i = 0; i < 50; ++i) burst += " 5/0";
  struct {
    const char* name;
    // A std::string because the length has to survive bytes of zero; 65507 is the most an IPv4
    // datagram can carry, 65535 less 20 bytes of IP header and 8 of UDP header.
    std::string bytes;
    int count;
    // Pasted into the script as source, so "undefined" calls recv with no size given.
    const char* size;
    std::string expected;
  } cases[] = {
      {"empty", "", 2, "16", "ok: 0/0 0/0"},
      {"largest", std::string(65507, '\xff'), 1, "undefined", "ok: 65507/0"},
      {"largest cut to one byte", std::string(65507, '\0'), 1, "1", "ok: 1/2"},
      {"many before any receive", "burst", 50, "5", burst},
  };
  for (const auto& c : cases) {
    // Everything is sent before the script asks, so the datagrams wait in the socket's queue and
    // must come out one per receive, never merged.
    send_datagrams(port, c.bytes, c.count);
    EXPECT_EQ(page.run_async("return take(" + std::string(c.size) + ", " + std::to_string(c.count) + ");"), c.expected)
        << c.name;
  }
  // no room at all: the receive fails and the datagram waits for the next one
  page.eval("globalThis.none = u.recv(0);");
  send_datagrams(port, "kept", 1);
  // The error is caught and its number returned, so the expected text still begins with "ok: ".
  // The next receive then proves that the failed one did not use up the datagram.
  EXPECT_EQ(page.run_async("try { await none; return 'received'; } catch (e) { return e.errno; }"), "ok: -4060");
  EXPECT_EQ(page.run_async("return text((await u.recv()).data);"), "ok: kept");
  page.eval("u.close()");
}

// Sockets dropped with a receive pending, or with nothing pending, and a resolution still in
// flight when the page ends: every socket closes once the loop has run (LeakSanitizer checks
// the records and requests at exit).
TEST(UdpSockets, DroppedSocketsAndAnEndingPageLeaveNothingOpen) {
  // Counted before the page exists, so whatever the page opens has to be gone again for the
  // numbers to match.
  size_t before = sys_test::open_descriptors();
  {
    stream_page page;
    page.eval("globalThis.waiting = new sys.UDP(); waiting.bind({ip: '127.0.0.1', port: 0}); waiting.recv();"
              " new sys.UDP().bind({ip: '127.0.0.1', port: 0});"
              " new sys.UDP().send('to nobody', {ip: '127.0.0.1', port: 9});"
              " sys.dns.getaddrinfo('localhost'); waiting = undefined;");
    // Collects while the page is alive, with the receive and the lookup still under way; the eval
    // after it shows that the page still works.
    JS_RunGC(JS_GetRuntime(page.page.js()));
    EXPECT_EQ(page.eval("typeof sys.UDP"), "function");
  }
  // Must come after the block, whose end destroys the page: sockets that were still held are only
  // let go there, and their closing takes further turns of the loop.
  EXPECT_EQ(sys_test::descriptors_settled_at(before), before);
}

}  // namespace
