// The engine's HTTP client against crafted responses (split reads, chunked framing, 1xx,
// cut and malformed responses, bounds) and against a real HTTP/1.1 server (methods, bodies,
// redirects, keep-alive reuse and its idle close on the process clock, TLS).
#include <thread>

#include "external/uv-tls/trust_roots.h"
#include "html/net/net_fixture.h"
#include "winapi_testing.h"

namespace net_test {
namespace {

using tool::async::testing::send_all;
using tool::async::testing::socket_server;

// Adds nothing to net_fixture; it names the suite whose tests bring their own peers, while
// HttpConnectionOrigin below gets a running Python origin for each test.
class HttpConnection : public net_fixture {};

// One scripted response and the state the request must be in once it is done. Rows that need a
// plain GET and the default limit stop at `header`.
struct crafted_case {
  const char* name;
  std::vector<std::string> parts;  // sent as separate reads, the connection closed after them
  // The status the request ends with: the server's own, 520 for a response that is cut, malformed
  // or an upgrade, or 223 for one past `limit`.
  int status;
  bool ok;
  const char* body;
  const char* header;  // "Name=value", or null
  const char* method = "GET";
  size_t limit = http::default_response_limit;
};

TEST_F(HttpConnection, CraftedResponses) {
  // Two pairs of rows are easy to misread. Content-Length 50 with no body is complete for HEAD,
  // while 100 with only "short" is cut. At a limit of 1000, a declared length of 2000 fails on the
  // headers alone, and a chunk of hex 400, which is 1024 bytes, fails although no length was
  // declared.
  const crafted_case cases[] = {
      {"header name split across reads",
       {"HTTP/1.1 200 OK\r\nX-Spl", "it-Name: joined\r\nContent-Length: 2\r\n\r\nok"},
       200, true, "ok", "X-Split-Name=joined"},
      {"chunked trailer left out", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nX-A: head\r\n\r\n2\r\nok\r\n0\r\nX-A: tail\r\n\r\n"}, 200, true, "ok", "X-A=head"},
      {"chunked body", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\none\r\n", "4\r\n two\r\n0\r\n\r\n"}, 200, true, "one two", nullptr},
      {"body until the end of the stream", {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nto the ", "end"}, 200, true, "to the end", nullptr},
      {"interim 100 skipped", {"HTTP/1.1 100 Continue\r\nX-Interim: yes\r\n\r\n", "HTTP/1.1 201 Created\r\nContent-Length: 3\r\n\r\nnew"}, 201, true, "new", "X-Interim=<none>"},
      {"404 with its body", {"HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone"}, 404, false, "gone", nullptr},
      {"HEAD has no body", {"HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\n"}, 200, true, "", "Content-Length=50", "HEAD"},
      {"cut body", {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort"}, 520, false, "short", nullptr},
      {"cut chunked body", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nfirst\r\n"}, 520, false, "first", nullptr},
      {"cut headers", {"HTTP/1.1 200 OK\r\nContent-Le"}, 520, false, "", nullptr},
      {"no response at all", {}, 520, false, "", nullptr},
      {"malformed status line", {"HTTP/1.1 abc\r\n\r\n"}, 520, false, "", nullptr},
      // However the reads cut it, a header block that fails keeps none of its headers.
      {"malformed header block", {"HTTP/1.1 200 OK\r\nX-Whole: yes\r\nX", "-Bad name\r\n\r\n"}, 520, false, "", "X-Whole=<none>"},
      {"bad chunk size", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n"}, 520, false, "", nullptr},
      {"upgrade", {"HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n"}, 520, false, "", nullptr},
      {"declared length past the bound", {"HTTP/1.1 200 OK\r\nContent-Length: 2000\r\n\r\n"}, 223, false, "", nullptr, "GET", 1000},
      {"chunked body past the bound", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", "400\r\n" + std::string(1024, 'x') + "\r\n"}, 223, false, "", nullptr, "GET", 1000},
  };
  for (const crafted_case& c : cases) {
    SCOPED_TRACE(c.name);
    socket_server server([&](int fd) {
      read_request_head(fd);
      // TCP keeps no message boundaries, so without the pause two parts could reach the client in
      // one read and the split rows would no longer test a split.
      for (const std::string& part : c.parts) {
        send_all(fd, part);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));  // a read of its own
      }
    });
    auto r = make_request(origin_url(server.port(), "/"), c.method);
    // A true result only says that the request is done. Failed responses get here too and are told
    // apart by status and ok.
    ASSERT_TRUE(fetch(r.ptr(), c.limit));
    EXPECT_EQ(r->status, c.status);
    EXPECT_EQ(r->ok, c.ok);
    // For a response past the limit, how much of the body the request keeps is left open.
    if (c.status != 223) {
      EXPECT_EQ(body_of(*r), c.body);
    }
    if (c.header) {
      std::string h = c.header;
      size_t eq = h.find('=');
      EXPECT_EQ(header_of(*r, h.substr(0, eq).c_str()), h.substr(eq + 1));
    }
  }
}

// The handler records what arrives on the wire; the checks follow once the request is done.
TEST_F(HttpConnection, RequestLineAndBody) {
  std::string head_seen, body_seen;
  socket_server server([&](int fd) {
    head_seen = read_request_head(fd);
    // This server does not parse Content-Length, so it has to know that "hello world" is 11 bytes.
    body_seen = tool::async::testing::read_exactly(fd, 11);
    // A 204 has no body by definition, so the request can complete without a length or a closed
    // connection.
    send_all(fd, "HTTP/1.1 204 No Content\r\n\r\n");
  });
  auto r = make_request(origin_url(server.port(), "/form?x=1#part"), "POST");
  r->request_headers.set(tool::string("X-Mine"), tool::string("yes"));
  r->data.assign(tool::bytes(reinterpret_cast<const uint8_t*>("hello world"), 11));
  ASSERT_TRUE(fetch(r.ptr()));
  EXPECT_EQ(r->status, 204);
  // rfind from position 0 can match only at the start, which makes this a prefix test. It also
  // pins Host as the first header, with its port, and the "#part" fragment as left out.
  EXPECT_EQ(head_seen.rfind("POST /form?x=1 HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port()) + "\r\n", 0), 0u) << head_seen;
  EXPECT_NE(head_seen.find("\r\nX-Mine: yes\r\n"), std::string::npos);
  EXPECT_NE(head_seen.find("\r\nContent-Length: 11\r\n"), std::string::npos);
  EXPECT_EQ(body_seen, "hello world");
}

// A space or line break in the method, an empty method, or a raw space in the path would change
// how the request line is parsed. The test does not pump: is_done() must hold as soon as send
// returns, before the loop has turned.
TEST_F(HttpConnection, UnsafeRequestLineFailsBeforeSending) {
  int port = tool::async::testing::closed_port();
  for (const char* method : {"GET X", "GET\r\nX: y", ""}) {
    auto r = make_request(origin_url(port, "/"), method);
    http::http_connection::send(r.ptr());
    EXPECT_TRUE(r->is_done()) << method;
    EXPECT_EQ(r->status, 0);
  }
  // The same rule for the target: "/a b" would put a fourth word into the request line.
  auto r = make_request(origin_url(port, "/a b"));
  http::http_connection::send(r.ptr());
  EXPECT_TRUE(r->is_done());
}

// The value's CR LF would end its own line and make "Injected: yes" a header of its own, so the
// request must fail with none of it written.
TEST_F(HttpConnection, HeaderThatBreaksTheBlockFailsBeforeSending) {
  bool got_bytes = false;
  {
    socket_server server([&](int fd) {
      char c;
      // recv returns 1 if a byte arrives and 0 if the client just closes, so the flag stays false
      // unless something was sent.
      got_bytes = ::recv(fd, &c, 1, 0) == 1;  // until the client closes
    });
    auto r = make_request(origin_url(server.port(), "/"));
    r->request_headers.set(tool::string("X-Evil"), tool::string("a\r\nInjected: yes"));
    auto c = http::http_connection::send(r.ptr());
    // The connection must finish as well as the request, since the handler's recv returns only
    // when the client's socket closes.
    ASSERT_TRUE(pump_until([&] { return r->is_done() && c->is_finished(); }));
    EXPECT_EQ(r->status, ERROR_HTTP_INVALID_HEADER);
    EXPECT_FALSE(r->ok);
  }
  // Checked after the server's scope has ended, because its handler sets the flag.
  EXPECT_FALSE(got_bytes);
}

TEST_F(HttpConnection, ShutdownEndsAWaitingResponse) {
  socket_server server([](int fd) {
    read_request_head(fd);
    send_all(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nfirst part");
    char c;
    ::recv(fd, &c, 1, 0);  // until the client goes
  });
  auto r = make_request(origin_url(server.port(), "/"));
  auto c = http::http_connection::send(r.ptr());
  // "first part" is 10 of the 100 bytes promised, so the shutdown falls in the middle of a body.
  ASSERT_TRUE(pump_until([&] { return r->data.length() == 10; }));
  c->shutdown();
  ASSERT_TRUE(pump_until([&] { return c->is_finished(); }));
  EXPECT_FALSE(r->is_done());  // a stopped request is ended by whoever stopped it
  // The connection has let go of the request even though the request is not done.
  EXPECT_EQ(c->current_request(), nullptr);
}

// The limits stand in the order connecting, waiting without data, whole response, with 0 in the
// places a case does not use. The trickling server sends a byte about every 40 ms, well inside the
// 150 allowed between bytes, so only the 400 for the whole response can end that request.
TEST_F(HttpConnection, TimeLimitsFailTheRequest) {
  struct limit_case {
    const char* name;
    http::time_limits limits;
    bool trickle;  // the body comes a byte at a time, never idle long, never complete
  } cases[] = {
      {"a server that accepts and never answers", {0, 150, 0}, false},
      {"a response that never ends", {0, 150, 400}, true},
  };
  for (const limit_case& c : cases) {
    SCOPED_TRACE(c.name);
    socket_server server([&](int fd) {
      read_request_head(fd);
      if (!c.trickle) {
        char byte;
        ::recv(fd, &byte, 1, 0);  // until the client goes
        return;
      }
      send_all(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
      // The trickle could run for about 100 x 40 ms, or 4 seconds, longer than the 2 seconds
      // allowed below, so a request that merely outlasted the server would fail the test. A failed
      // send means the client has gone and ends the loop early.
      for (int i = 0; i < 100 && send_all(fd, "x"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(40));
    });
    auto r = make_request(origin_url(server.port(), "/"));
    auto started = std::chrono::steady_clock::now();
    auto connection = http::http_connection::send(r.ptr(), http::default_response_limit, c.limits);
    ASSERT_TRUE(pump_until([&] { return r->is_done() && connection->is_finished(); }));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_EQ(r->status, ERROR_INTERNET_TIMEOUT);
    EXPECT_FALSE(r->ok);
  }
}

// Only the connecting limit is set, so the timeout can come from no other one.
TEST_F(HttpConnection, ConnectTimeLimit) {
  tool::async::testing::full_listener full;
  auto r = make_request(origin_url(full.port(), "/"));
  auto connection = http::http_connection::send(r.ptr(), http::default_response_limit, {150, 0, 0});
  ASSERT_TRUE(pump_until([&] { return r->is_done() && connection->is_finished(); }));
  EXPECT_EQ(r->status, ERROR_INTERNET_TIMEOUT);
}

// A failed connect leaves status 0, unlike the timeout above, which leaves an error code. The
// request still becomes done, so fetch returns true.
TEST_F(HttpConnection, ConnectFailureFailsWithZero) {
  auto r = make_request(origin_url(tool::async::testing::closed_port(), "/"));
  ASSERT_TRUE(fetch(r.ptr()));
  EXPECT_EQ(r->status, 0);
  EXPECT_FALSE(r->ok);
}

class HttpConnectionOrigin : public origin_fixture {
protected:
  // Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value. A
  // failed fetch is reported, and the body is still returned for the caller to compare.
  std::string get(const std::string& path) {
    auto r = make_request(url(path));
    EXPECT_TRUE(fetch(r.ptr()));
    return body_of(*r);
  }
};

TEST_F(HttpConnectionOrigin, MethodsParametersAndBodies) {
  auto r = make_request(url("/hello"));
  ASSERT_TRUE(fetch(r.ptr()));
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(body_of(*r), "hello");
  EXPECT_EQ(header_of(*r, "Content-Type"), "text/plain");

  // On a GET the parameters join the query already in the URL: "?a=1" gains "&x=y%20z", with the
  // space escaped. /echo returns the request as the origin saw it, so the body shows what was
  // sent.
  auto query = make_request(url("/echo?a=1"));
  query->parameters.push({u"x", u"y z"});
  ASSERT_TRUE(fetch(query.ptr()));
  EXPECT_EQ(body_of(*query).rfind("GET /echo?a=1&x=y%20z HTTP/1.1\n", 0), 0u) << body_of(*query);

  // A body made from the parameters is sent with its length.
  auto post = make_request(url("/echo"), "POST");
  post->parameters.push({u"name", u"value"});
  ASSERT_TRUE(fetch(post.ptr()));
  std::string seen = body_of(*post);
  EXPECT_NE(seen.find("Content-Length: 10\n"), std::string::npos) << seen;
  EXPECT_EQ(seen.substr(seen.size() - 10), "name=value");

  auto head = make_request(url("/hello"), "HEAD");
  ASSERT_TRUE(fetch(head.ptr()));
  EXPECT_EQ(head->status, 200);
  EXPECT_EQ(body_of(*head), "");
  // The connection that answered HEAD is still in step for the next request.
  EXPECT_EQ(get("/hello"), "hello");
}

TEST_F(HttpConnectionOrigin, ChunkedAndClosingResponses) {
  EXPECT_EQ(get("/chunked"), "one two three");
  EXPECT_EQ(get("/close"), "until the connection closes");
  auto cut = make_request(url("/cut"));
  ASSERT_TRUE(fetch(cut.ptr()));
  EXPECT_EQ(cut->status, 520);
  // The request's completion decodes the body by its Content-Encoding, which then goes.
  auto packed = make_request(url("/gzip"));
  ASSERT_TRUE(fetch(packed.ptr()));
  std::string text;
  // 200 times 12 characters makes 2400, the size after unpacking.
  for (int i = 0; i < 200; ++i) text += "packed text ";
  EXPECT_EQ(body_of(*packed), text);
  EXPECT_EQ(header_of(*packed, "Content-Encoding"), "<none>");
}

// /peer answers with the client's port as the origin sees it, so equal bodies mean the same
// connection. The manual clock lets idle time pass without sleeping: 4999 keeps the connection, a
// further 6000 ends it.
TEST_F(HttpConnectionOrigin, KeepAliveReuseAndIdleClose) {
  winapi_testing::use_manual_clock(true);
  std::string first = get("/peer");
  std::string second = get("/peer");
  EXPECT_EQ(first, second);  // the same client port: one connection
  winapi_testing::advance_clock(4999);
  EXPECT_EQ(get("/peer"), first);
  winapi_testing::advance_clock(6000);
  std::string third = get("/peer");
  EXPECT_NE(third, first);
  // Another port of the same host is another connection.
  auto other = wininet_test::start_origin();
  // get() is bound to the fixture's own origin, so this request is built by hand.
  auto r = make_request(origin_url(other->port(), "/peer"));
  ASSERT_TRUE(fetch(r.ptr()));
  EXPECT_NE(body_of(*r), third);
  // The clock belongs to the process, so later tests would otherwise inherit the manual one.
  winapi_testing::use_manual_clock(false);
}

TEST_F(HttpConnectionOrigin, ConnectionCloseIsNotReused) {
  get("/close");
  std::string a = get("/peer");
  EXPECT_EQ(get("/peer"), a);
  int alive = 0;
  // The dispatcher's entities form a ring with its root as the end mark, so the walk starts after
  // the root and stops on reaching it. One live connection means that the one /close used is gone
  // and both /peer requests shared another.
  for (tool::l2elem<tool::async::entity>* e = d->root()->next(); e != d->root(); e = e->next())
    if (e->item()->is_of_type(tool::resource_x<http::http_connection>::type_id()) && e->item()->is_alive()) ++alive;
  EXPECT_EQ(alive, 1);
}

TEST_F(HttpConnectionOrigin, Redirects) {
  // Each step leads to the next lower number, so /chain/5 takes five redirects to reach /chain/0,
  // and real_url then holds that last address. /chain/6 needs one more than is followed, and its
  // 302 becomes the answer.
  auto chain = make_request(url("/chain/5"));
  ASSERT_TRUE(fetch(chain.ptr()));
  EXPECT_EQ(chain->status, 200);
  EXPECT_EQ(body_of(*chain), "end of chain");
  EXPECT_EQ(std::string(chain->real_url.c_str()), url("/chain/0"));

  auto too_long = make_request(url("/chain/6"));
  ASSERT_TRUE(fetch(too_long.ptr()));
  EXPECT_EQ(too_long->status, 302);
  EXPECT_FALSE(too_long->ok);

  // 307 and 302 keep the method and the body; 303 fetches with GET and no body.
  for (int status : {307, 302, 301, 308}) {
    // The text after '?' is the location the origin redirects to, here /echo, which shows what the
    // second request carried.
    auto post = make_request(url("/to/" + std::to_string(status) + "?/echo"), "POST");
    post->data.assign(tool::bytes(reinterpret_cast<const uint8_t*>("payload"), 7));
    ASSERT_TRUE(fetch(post.ptr()));
    std::string seen = body_of(*post);
    EXPECT_EQ(seen.rfind("POST /echo ", 0), 0u) << status << seen;
    EXPECT_EQ(seen.substr(seen.size() - 7), "payload") << status;
  }
  // With the body gone, the headers that describe it must go too.
  auto see_other = make_request(url("/to/303?/echo"), "POST");
  see_other->data.assign(tool::bytes(reinterpret_cast<const uint8_t*>("payload"), 7));
  ASSERT_TRUE(fetch(see_other.ptr()));
  std::string seen = body_of(*see_other);
  EXPECT_EQ(seen.rfind("GET /echo ", 0), 0u) << seen;
  EXPECT_EQ(seen.find("Content-Length"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("Content-Type"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("payload"), std::string::npos);

  // A location in another scheme is not followed.
  auto gopher = make_request(url("/to/302?gopher://127.0.0.1:25/"));
  ASSERT_TRUE(fetch(gopher.ptr()));
  EXPECT_EQ(gopher->status, 302);
  EXPECT_EQ(body_of(*gopher), "moved");
}

TEST_F(HttpConnectionOrigin, RedirectElsewhereDropsCredentials) {
  auto other = wininet_test::start_origin();
  // The second origin differs from the first only in its port, and that is enough to count as
  // elsewhere.
  for (bool elsewhere : {false, true}) {
    std::string target = elsewhere ? origin_url(other->port(), "/echo") : "/echo";
    auto r = make_request(url("/to/302?" + target));
    r->request_headers.set(tool::string("Authorization"), tool::string("Basic c2VjcmV0"));
    r->request_headers.set(tool::string("Cookie"), tool::string("session=1"));
    ASSERT_TRUE(fetch(r.ptr()));
    std::string seen = body_of(*r);
    // "Is absent" must equal `elsewhere`, so the same line requires the header to survive a
    // redirect within the origin and to be dropped on the way to the other one.
    EXPECT_EQ(seen.find("Authorization") == std::string::npos, elsewhere) << seen;
    EXPECT_EQ(seen.find("Cookie") == std::string::npos, elsewhere) << seen;
  }
}

TEST_F(HttpConnection, Https) {
  const auto& certs = tool::async::testing::certificates();
  // The test CA has to be in place before the first connection. The second origin's certificate
  // must still be refused with it set, and that ends like a failed connect, with status 0.
  tool::async::set_test_root_certificates(tool::chars(certs.ca.c_str()));
  wininet_test::tls_origin origin(certs.localhost);
  ASSERT_GT(origin.port(), 0);
  auto r = make_request("https://localhost:" + std::to_string(origin.port()) + "/hello");
  ASSERT_TRUE(fetch(r.ptr()));
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(body_of(*r), "hello");

  wininet_test::tls_origin untrusted(certs.untrusted);
  auto refused = make_request("https://localhost:" + std::to_string(untrusted.port()) + "/hello");
  ASSERT_TRUE(fetch(refused.ptr()));
  EXPECT_EQ(refused->status, 0);
  // The roots are set by a global call, so the test's CA is replaced before later tests run.
  tool::async::set_test_root_certificates(tool::chars());
}

}  // namespace
}  // namespace net_test
