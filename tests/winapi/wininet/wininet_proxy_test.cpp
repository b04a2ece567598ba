// WinINet through a proxy: a list given to InternetOpenA (per handle), the environment's
// proxies with INTERNET_OPEN_TYPE_PRECONFIG, and the bypass lists of both. The target host
// names a place only the proxy can reach, so an answer proves which way a request went.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "winapi/wininet/wininet_fixture.h"
#include "winapi_testing.h"

namespace wininet_test {
namespace {

using tool::async::testing::certificates;

// Each test opens further internet handles with the proxy settings it examines and passes them to
// fetch. The inherited session stays direct and serves for the comparison and for asking the proxy
// itself.
class WininetProxy : public wininet_fixture {
protected:
  void SetUp() override {
    wininet_fixture::SetUp();
    origin = start_origin();
    // The proxy is given the origin's port, so the order of these two lines matters.
    proxy = start_proxy(origin->port());
    ASSERT_NE(proxy->port(), 0);
  }
  // The result is not checked here because one test expects null. The caller closes the handle.
  HINTERNET open_with_list(const std::string& list, const char* bypass) {
    return InternetOpenA("velko-test/1.0", INTERNET_OPEN_TYPE_PROXY, list.c_str(), bypass, 0);
  }
  std::string proxy_address() const { return "127.0.0.1:" + std::to_string(proxy->port()); }
  // Goes over the direct session to the proxy's own port, as to an ordinary server, so the
  // question is not itself forwarded and does not add to the counts.
  std::string stats() { return fetch(proxy->port(), "/stats").body; }
  static request_options to_host(const std::string& host) {
    request_options o;
    o.host = host;
    return o;
  }
  std::unique_ptr<python_peer> origin, proxy;
};

TEST_F(WininetProxy, AListSendsEachSchemeToItsProxy) {
  HINTERNET internet = open_with_list("http=http://" + proxy_address() + ";https=https://" + proxy_address(), nullptr);
  ASSERT_NE(internet, nullptr);
  // Names under .invalid do not resolve, so "hello" can arrive only if the proxy was asked to
  // fetch it.
  response r = fetch(80, "/hello", to_host("origin.invalid"), internet);
  ASSERT_TRUE(r.sent) << r.send_error;
  EXPECT_EQ(r.body, "hello");
  EXPECT_EQ(r.header("X-Proxied"), "yes");

  // https goes through a tunnel, checked end to end against the server's own certificate.
  winapi_testing::set_internet_test_root_certificates(certificates().ca);
  tls_origin secure_origin(certificates().localhost);
  // The host has to be the name in the certificate, or the check would fail inside the tunnel.
  request_options o = to_host("localhost");
  o.flags |= INTERNET_FLAG_SECURE;
  response s = fetch(secure_origin.port(), "/hello", o, internet);
  // Taken back before the assertions, because a failing ASSERT leaves the test at once and the CA
  // would stay in place for later tests.
  winapi_testing::set_internet_test_root_certificates("");
  ASSERT_TRUE(s.sent) << s.send_error;
  EXPECT_EQ(s.body, "hello");
  // One request of each kind: https made the tunnel and http was forwarded.
  EXPECT_EQ(stats(), "tunnels=1 forwarded=1");
  InternetCloseHandle(internet);

  // Each internet handle keeps its own proxy: a direct one beside it goes direct.
  EXPECT_EQ(fetch(origin->port(), "/hello").header("X-Proxied"), "<none>");
}

TEST_F(WininetProxy, TheBypassListGoesDirect) {
  struct bypass_case {
    const char* bypass;
    std::string host;
    bool proxied;
  };
  const bypass_case cases[] = {
      {"<local>", "localhost", false},       {"<local>", "127.0.0.1", true},
      {"*.invalid", "origin.invalid", false}, {"127.0.0.*; other", "127.0.0.1", false},
      {"ORIGIN.invalid", "origin.invalid", false}, {"", "localhost", true},
  };
  for (const bypass_case& c : cases) {
    SCOPED_TRACE(std::string(c.bypass) + " / " + c.host);
    HINTERNET internet = open_with_list(proxy_address(), c.bypass);
    // A bypassed origin.invalid fails at name lookup, so its port does not matter and 80 will do.
    // Hosts that can be reached directly need the origin's real port.
    int port = c.proxied || c.host != "origin.invalid" ? origin->port() : 80;
    response r = fetch(port, "/hello", to_host(c.host), internet);
    if (c.host == "origin.invalid" && !c.proxied) {
      // The failed lookup is the proof here: the proxy would have answered for this name.
      EXPECT_EQ(r.send_error, DWORD(ERROR_INTERNET_NAME_NOT_RESOLVED)) << "went direct";
    } else {
      ASSERT_TRUE(r.sent) << r.send_error;
      EXPECT_EQ(r.header("X-Proxied"), c.proxied ? "yes" : "<none>");
    }
    InternetCloseHandle(internet);
  }
}

TEST_F(WininetProxy, PreconfigTakesTheEnvironmentsProxies) {
  setenv("http_proxy", ("http://" + proxy_address()).c_str(), 1);
  setenv("no_proxy", "localhost,.example", 1);
  HINTERNET preconfig = InternetOpenA("velko-test/1.0", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  // Opened under the same environment to show that the direct type ignores it.
  HINTERNET direct = InternetOpenA("velko-test/1.0", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  clear_proxy_environment();  // read when the handle opened

  EXPECT_EQ(fetch(80, "/hello", to_host("origin.invalid"), preconfig).header("X-Proxied"), "yes");
  EXPECT_EQ(fetch(origin->port(), "/hello", to_host("localhost"), preconfig).header("X-Proxied"), "<none>");
  EXPECT_EQ(fetch(80, "/hello", to_host("www.example"), preconfig).send_error, DWORD(ERROR_INTERNET_NAME_NOT_RESOLVED));
  EXPECT_EQ(fetch(origin->port(), "/hello", to_host("127.0.0.1"), direct).header("X-Proxied"), "<none>");
  EXPECT_EQ(fetch(origin->port(), "/hello", to_host("127.0.0.1"), preconfig).header("X-Proxied"), "yes");
  InternetCloseHandle(preconfig);
  InternetCloseHandle(direct);
}

TEST_F(WininetProxy, AListEntryThatIsNoServerIsRefused) {
  // The path after the host makes the entry unusable, and InternetOpenA already refuses it, before
  // any request is made.
  EXPECT_EQ(open_with_list("http=http://host/path", nullptr), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(open_with_list("", nullptr), nullptr);
}

}  // namespace
}  // namespace wininet_test
