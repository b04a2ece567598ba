// The system HTTP loader's task over the substitute layer's WinINet, against the Python
// origin and proxy: bodies and headers, redirects and their changes of method and
// credentials, content types, decoding, proxies per request, engine option 3 on an unknown
// certificate authority, the size bound, cut bodies and a stop from the view's thread.
#include <thread>

#include "external/uv-tls/trust_roots.h"
#include "html/net/net_fixture.h"
#include "html/net/win_inet_task.h"
#include "winapi_testing.h"

namespace net_test {
namespace {

using tool::async::testing::send_all;
using tool::async::testing::socket_server;

// These tests drive the HTTP loader end to end: each prepares a request, sends it as a task, pumps
// until that task finishes, then reads the outcome from the request itself. A transport failure
// arrives through the same status field as an HTTP answer, so a load that completes can still be a
// failed one. Tests that need headers, a body, a proxy or options set them before sending, since
// the task starts from the request as given.
class SystemLoader : public origin_fixture {
protected:
  // Two separate conditions: the task has ended, and the request was marked done. A stopped task
  // meets only the first, so this returns false for it, while a 404 or a refused connection
  // returns true and shows in status.
  bool load(html::request* r, const http::system_loader_options& options = {}) {
    tool::handle<html::task> t = html::task::send(r, options);
    return pump_until([&] { return t->is_finished(); }) && r->is_done();
  }
  // EXPECT is used because ASSERT cannot return from a function with a value, so the request comes
  // back even when the load failed.
  tool::handle<html::request> loaded(const std::string& path, const char* method = "GET") {
    auto r = make_request(url(path), method);
    EXPECT_TRUE(load(r.ptr()));
    return r;
  }
};

TEST_F(SystemLoader, BodyHeadersAndProgressCounts) {
  auto r = loaded("/hello");
  EXPECT_EQ(r->status, 200);
  EXPECT_TRUE(r->ok);
  EXPECT_EQ(body_of(*r), "hello");
  EXPECT_EQ(r->expected_length, 5);
  EXPECT_EQ(std::string(r->content_type.c_str()), "text/plain");
  EXPECT_EQ(header_of(*r, "Content-Type"), "text/plain");
  EXPECT_EQ(header_of(*r, "X-Repeat"), "two");  // a repeated name keeps its last value

  auto chunked = loaded("/chunked");
  EXPECT_EQ(body_of(*chunked), "one two three");

  auto big = loaded("/big/100000");
  EXPECT_EQ(big->data.length(), 100000u);
  // The length alone would miss a lost and refilled block. The last byte is 699993 % 251 = 205,
  // which matches only if the tail landed at its right offset.
  EXPECT_EQ(big->data[99999], uint8_t(99999 * 7 % 251));

  auto missing = loaded("/nothing-here");
  EXPECT_EQ(missing->status, 404);
  EXPECT_FALSE(missing->ok);
}

TEST_F(SystemLoader, ContentTypesAndDecoding) {
  auto image = make_request(url("/hello"));
  // The resource is text/plain, so asking for an image makes the type check fail although the
  // server answered 200. It shows that ok does not follow from status alone.
  image->kind = html::request::image_data;
  ASSERT_TRUE(load(image.ptr()));
  EXPECT_EQ(image->status, 200);
  EXPECT_FALSE(image->ok);  // refused, with its status kept
  EXPECT_TRUE(image->data.is_empty());

  // Decoded once, by the transport; the header stays as it came.
  auto packed = loaded("/gzip");
  // The expected text is 200 times 12 bytes, 2400 in all, so a body left packed would differ.
  EXPECT_EQ(body_of(*packed), [] {
    std::string s;
    for (int i = 0; i < 200; ++i) s += "packed text ";
    return s;
  }());
  EXPECT_EQ(header_of(*packed, "Content-Encoding"), "gzip");
}

TEST_F(SystemLoader, Redirects) {
  auto chain = loaded("/chain/5");
  EXPECT_EQ(chain->status, 200);
  EXPECT_EQ(body_of(*chain), "end of chain");
  EXPECT_EQ(std::string(chain->real_url.c_str()), url("/chain/0"));  // each relative step against the last

  // Five redirects are followed and a sixth is not: the redirect response that went over the limit
  // becomes the result, with ok false.
  auto too_long = loaded("/chain/6");
  EXPECT_EQ(too_long->status, 302);
  EXPECT_FALSE(too_long->ok);

  // A 307 is handed back unfollowed, so the body is the redirect's own text and not "hello".
  auto kept = loaded("/to/307?/hello");
  EXPECT_EQ(kept->status, 307);
  EXPECT_EQ(body_of(*kept), "moved");

  for (int status : {301, 302}) {
    auto post = make_request(url("/to/" + std::to_string(status) + "?/echo"), "POST");
    post->data.assign(tool::bytes(reinterpret_cast<const uint8_t*>("payload"), 7));
    ASSERT_TRUE(load(post.ptr()));
    std::string seen = body_of(*post);
    // The echo resource returns the request it received as text. Searching backwards from position
    // 0 can match only at the start, which makes this a prefix test on the request line.
    EXPECT_EQ(seen.rfind("POST /echo ", 0), 0u) << seen;
    EXPECT_EQ(seen.substr(seen.size() - 7), "payload");
  }
  // Unlike 301 and 302 above, a 303 turns the POST into a GET, and the body and its Content-Type
  // must go with it.
  auto see_other = make_request(url("/to/303?/echo"), "POST");
  see_other->data.assign(tool::bytes(reinterpret_cast<const uint8_t*>("payload"), 7));
  ASSERT_TRUE(load(see_other.ptr()));
  std::string seen = body_of(*see_other);
  EXPECT_EQ(seen.rfind("GET /echo ", 0), 0u) << seen;
  EXPECT_EQ(seen.find("payload"), std::string::npos);
  EXPECT_EQ(seen.find("Content-Type"), std::string::npos);

  // A redirect to a scheme other than HTTP is not followed, so the 302 and its body stand as the
  // result.
  auto gopher = loaded("/to/302?gopher://127.0.0.1:25/");
  EXPECT_EQ(gopher->status, 302);
  EXPECT_EQ(body_of(*gopher), "moved");

  // A second origin on its own port: credentials the caller set for the first one must not travel
  // there with the redirect.
  auto other = wininet_test::start_origin();
  auto away = make_request(url("/to/302?" + origin_url(other->port(), "/echo")));
  away->request_headers.set(tool::string("Authorization"), tool::string("Basic c2VjcmV0"));
  away->request_headers.set(tool::string("Cookie"), tool::string("session=1"));
  ASSERT_TRUE(load(away.ptr()));
  EXPECT_EQ(body_of(*away).find("Authorization"), std::string::npos);
  EXPECT_EQ(body_of(*away).find("Cookie: session"), std::string::npos);
}

TEST_F(SystemLoader, ProxyOnlyForTheRequestThatNamesIt) {
  auto proxy = wininet_test::start_proxy(origin->port());
  ASSERT_GT(proxy->port(), 0);
  auto via = make_request(url("/hello"));
  via->proxy_host = "127.0.0.1";
  via->proxy_port = proxy->port();
  ASSERT_TRUE(load(via.ptr()));
  EXPECT_EQ(body_of(*via), "hello");
  EXPECT_EQ(header_of(*via, "X-Proxied"), "yes");
  // Sent after the proxied request on purpose, to show that the proxy setting did not stick to
  // later requests.
  auto direct = loaded("/hello");
  EXPECT_EQ(header_of(*direct, "X-Proxied"), "<none>");
}

TEST_F(SystemLoader, BoundsAndCutBodies) {
  http::system_loader_options small;
  small.response_limit = 50000;
  auto declared = make_request(url("/big/60000"));
  ASSERT_TRUE(load(declared.ptr(), small));
  EXPECT_EQ(declared->status, ERROR_FILE_TOO_LARGE);
  // This body has no end, so the load can finish only because the loader counts what it receives
  // and stops past 50000 bytes.
  auto endless = make_request(url("/endless"));
  ASSERT_TRUE(load(endless.ptr(), small));
  EXPECT_EQ(endless->status, ERROR_FILE_TOO_LARGE);
  EXPECT_FALSE(endless->ok);
  // The limit is inclusive: a body of exactly 50000 bytes still passes.
  auto exact = make_request(url("/big/50000"));
  ASSERT_TRUE(load(exact.ptr(), small));
  EXPECT_EQ(exact->status, 200);

  auto cut = loaded("/cut");
  EXPECT_FALSE(cut->ok);
  // With the body broken off, a WinINet error code replaces the HTTP status, even though response
  // headers had come.
  EXPECT_GE(cut->status, INTERNET_ERROR_BASE);

  auto nowhere = make_request(origin_url(tool::async::testing::closed_port(), "/"));
  ASSERT_TRUE(load(nowhere.ptr()));
  EXPECT_EQ(nowhere->status, ERROR_INTERNET_CANNOT_CONNECT);
}

TEST_F(SystemLoader, UnknownCertificateAuthorityByOption) {
  const auto& certs = tool::async::testing::certificates();
  wininet_test::tls_origin untrusted(certs.untrusted);
  ASSERT_GT(untrusted.port(), 0);
  std::string target = "https://localhost:" + std::to_string(untrusted.port()) + "/hello";
  struct policy_case {
    int policy;
    DWORD dialog_answer;
    int status;
    size_t dialogs;
  };
  // Policy 0 refuses without asking, 1 lets the dialog's answer decide, and 2 accepts without
  // asking. The last row keeps the answer at cancelled, so its 200 cannot come from the dialog.
  const policy_case cases[] = {
      {0, ERROR_CANCELLED, ERROR_INTERNET_INVALID_CA, 0},
      {1, ERROR_CANCELLED, ERROR_INTERNET_INVALID_CA, 1},
      {1, ERROR_SUCCESS, 200, 1},
      {2, ERROR_CANCELLED, 200, 0},
  };
  for (const policy_case& c : cases) {
    SCOPED_TRACE(testing::Message() << "policy " << c.policy << " answer " << c.dialog_answer);
    // The dialog record outlives a single load, so it is emptied to make the count below belong to
    // this row alone.
    winapi_testing::clear_internet_error_dialogs();
    winapi_testing::set_internet_error_dialog_answer(c.dialog_answer);
    http::system_loader_options options;
    options.unknown_ca_policy = c.policy;
    auto r = make_request(target);
    ASSERT_TRUE(load(r.ptr(), options));
    EXPECT_EQ(r->status, c.status);
    EXPECT_EQ(winapi_testing::internet_error_dialogs().size(), c.dialogs);
  }
  winapi_testing::set_internet_error_dialog_answer(ERROR_CANCELLED);
}

TEST_F(SystemLoader, StopFromTheViewThreadEndsABlockedRead) {
  socket_server server([](int fd) {
    read_request_head(fd);
    // Ten of the promised 100 bytes are sent and the connection stays open, leaving the client
    // waiting for the other 90.
    send_all(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nfirst part");
    char c;
    ::recv(fd, &c, 1, 0);  // until the client goes, or the server's limit
  });
  auto r = make_request(origin_url(server.port(), "/"));
  // Sent directly and not through load, because the test needs the task handle to stop it and
  // expects the request not to be done.
  tool::handle<html::task> t = html::task::send(r.ptr(), {});
  // Without this wait the stop could come before any connection existed, and no network wait would
  // be interrupted.
  ASSERT_TRUE(pump_until([&] { return server.accepted(); }));
  auto started = std::chrono::steady_clock::now();
  t->shutdown();
  ASSERT_TRUE(pump_until([&] { return t->is_finished(); }));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  EXPECT_FALSE(r->is_done());  // a stopped request is ended by whoever stopped it
}

}  // namespace
}  // namespace net_test
