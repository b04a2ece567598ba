// TLS connections against a TLS server written with mbedTLS inside the test. The test CA
// comes in through the test-only trust hook; certificate checking stays on throughout.
#include <gtest/gtest.h>
#include <mbedtls/dhm.h>
#include <mbedtls/ssl.h>
#include <mbedtls/x509.h>
#include <uv.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "external/uv-tls/test_certificates.h"
#include "external/uv-tls/tls_test_server.h"
#include "external/uv-tls/trust_roots.h"
#include "tool/async/dispatch.h"
#include "tool/async/pipe_connection.h"
#include "tool/async/dispatcher_fixture.h"
#include "tool/async/pool_blocker.h"
#include "tool/async/recording_connection.h"
#include "tool/async/socket_server.h"
#include "tool/debug_output.h"

namespace tool::async {
namespace {

using testing::certificates;
using testing::closed_port;
using testing::read_exactly;
using testing::recording_connection;
using testing::socket_server;
using testing::tls_server;
using testing::tls_server_options;
using testing::tls_session;
using events = std::vector<std::string>;

std::string error_event(int code) { return "error " + std::to_string(code); }

class TlsConnectionTest : public testing::dispatcher_fixture {
protected:
  void SetUp() override {
    set_test_root_certificates(chars(certificates().ca.c_str()));
    dispatcher_fixture::SetUp();
  }
  void TearDown() override {
    dispatcher_fixture::TearDown();
    set_test_root_certificates(chars());
  }
  handle<recording_connection> connect(const std::string& host, int port) {
    handle<recording_connection> c(new recording_connection(d.ptr()));
    connected_at_start = c->connect(chars(host.c_str()), port, true);
    return c;
  }
  bool pump_until_closed(recording_connection& c) {
    return pump_until([&] { return c.get_state() == pipe_connection::closed; });
  }
  bool connected_at_start = false;
};

TEST_F(TlsConnectionTest, ExchangesDataAndEndsOnThePeersCloseNotify) {
  tls_server server({}, [](tls_session& s) {
    std::string got = s.read(4);
    s.write("pong:" + got);
    s.close_notify();
  });
  auto c = connect("localhost", server.port());
  c->when_connected = [](recording_connection& self) { self.write_text("ping"); };
  EXPECT_TRUE(connected_at_start);
  EXPECT_EQ(c->get_state(), pipe_connection::connecting);
  EXPECT_EQ(c->get_kind(), pipe_connection::tls);
  EXPECT_TRUE(pump_until_closed(*c));
  EXPECT_EQ(c->events, events({"connected", "data", "closed"}));
  EXPECT_EQ(c->received, "pong:ping");
  EXPECT_EQ(c->writes_done, 1);
  EXPECT_EQ(server.handshake_result(), 0);
}

struct refusal_case {
  const char* name;
  tls_server_options options;
  int code;
};

TEST_F(TlsConnectionTest, RefusedServersFailTheConnection) {
  static const unsigned char ffdhe2048[] = MBEDTLS_DHM_RFC7919_FFDHE2048_P_BIN;
  // The 1,024-bit MODP group of RFC 2409.
  static const unsigned char modp1024[] = {
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xC9, 0x0F, 0xDA, 0xA2, 0x21, 0x68, 0xC2, 0x34, 0xC4, 0xC6,
      0x62, 0x8B, 0x80, 0xDC, 0x1C, 0xD1, 0x29, 0x02, 0x4E, 0x08, 0x8A, 0x67, 0xCC, 0x74, 0x02, 0x0B, 0xBE, 0xA6,
      0x3B, 0x13, 0x9B, 0x22, 0x51, 0x4A, 0x08, 0x79, 0x8E, 0x34, 0x04, 0xDD, 0xEF, 0x95, 0x19, 0xB3, 0xCD, 0x3A,
      0x43, 0x1B, 0x30, 0x2B, 0x0A, 0x6D, 0xF2, 0x5F, 0x14, 0x37, 0x4F, 0xE1, 0x35, 0x6D, 0x6D, 0x51, 0xC2, 0x45,
      0xE4, 0x85, 0xB5, 0x76, 0x62, 0x5E, 0x7E, 0xC6, 0xF4, 0x4C, 0x42, 0xE9, 0xA6, 0x37, 0xED, 0x6B, 0x0B, 0xFF,
      0x5C, 0xB6, 0xF4, 0x06, 0xB7, 0xED, 0xEE, 0x38, 0x6B, 0xFB, 0x5A, 0x89, 0x9F, 0xA5, 0xAE, 0x9F, 0x24, 0x11,
      0x7C, 0x4B, 0x1F, 0xE6, 0x49, 0x28, 0x66, 0x51, 0xEC, 0xE6, 0x53, 0x81, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
      0xFF, 0xFF};
  const auto& pki = certificates();
  const refusal_case cases[] = {
      {"untrusted issuer", {&pki.untrusted}, MBEDTLS_ERR_X509_CERT_VERIFY_FAILED},
      {"other host name", {&pki.other_name}, MBEDTLS_ERR_X509_CERT_VERIFY_FAILED},
      {"TLS 1.1", {nullptr, MBEDTLS_SSL_MINOR_VERSION_2}, MBEDTLS_ERR_SSL_BAD_HS_PROTOCOL_VERSION},
      {"1024-bit DH", {&pki.localhost_rsa, 3, modp1024, sizeof modp1024}, MBEDTLS_ERR_SSL_BAD_HS_SERVER_KEY_EXCHANGE},
      {"2048-bit DH", {&pki.localhost_rsa, 3, ffdhe2048, sizeof ffdhe2048}, 0},
  };
  for (const auto& r : cases) {
    SCOPED_TRACE(r.name);
    bool script_ran = false;
    {
      tls_server server(r.options, [&](tls_session& s) {
        script_ran = true;
        s.close_notify();
      });
      auto c = connect("localhost", server.port());
      EXPECT_TRUE(pump_until_closed(*c));
      if (r.code == 0)
        EXPECT_EQ(c->events, events({"connected", "closed"}));
      else
        EXPECT_EQ(c->events, events({error_event(r.code), "closed"}));
      EXPECT_TRUE(c->received.empty());
    }
    EXPECT_EQ(script_ran, r.code == 0);
  }
}

// Names longer than 255 characters are refused before anything is sent. The 255-character
// name is the loopback address written with leading zeros: accepted, it reaches the server
// and then fails the name check.
TEST_F(TlsConnectionTest, HostNamesUpTo255CharactersAreAccepted) {
  std::string longest = std::string(246, '0') + "177.0.0.1";
  ASSERT_EQ(longest.size(), 255u);
  {
    tls_server server({}, nullptr);
    auto c = connect(longest, server.port());
    EXPECT_TRUE(connected_at_start);
    EXPECT_TRUE(pump_until_closed(*c));
    EXPECT_EQ(c->events, events({error_event(MBEDTLS_ERR_X509_CERT_VERIFY_FAILED), "closed"}));
    EXPECT_TRUE(server.accepted());
  }
  auto c = connect("0" + longest, 443);
  EXPECT_FALSE(connected_at_start);
  EXPECT_TRUE(pump_until_closed(*c));
  EXPECT_EQ(c->events, events({error_event(MBEDTLS_ERR_SSL_BAD_INPUT_DATA), "closed"}));
}

// The server's last handshake flight and its first data leave in one segment: the data is
// delivered without waiting for more bytes.
TEST_F(TlsConnectionTest, DataInTheHandshakesLastSegmentIsDelivered) {
  tls_server server({}, [](tls_session& s) {
    s.write("early");
    s.flush();
    s.read(1);  // holds the connection open until the client closes
  });
  auto c = connect("localhost", server.port());
  EXPECT_TRUE(pump_until([&] { return c->received == "early"; }));
  EXPECT_EQ(c->events, events({"connected", "data"}));
  c->close();
  EXPECT_TRUE(pump_until_closed(*c));
}

// Larger than the 1 MiB rings: encryption drains the ring as it fills.
TEST_F(TlsConnectionTest, WritesLargerThanTheRingGetThrough) {
  std::string big(3 * 1048576 + 17, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 31 + i / 4096);
  std::string seen;
  tls_server server({}, [&](tls_session& s) {
    seen = s.read(big.size());
    s.write("got it");
    s.close_notify();
  });
  auto c = connect("localhost", server.port());
  c->when_connected = [&](recording_connection& self) { EXPECT_EQ(self.write_text(big), big.size()); };
  EXPECT_TRUE(pump_until_closed(*c));
  EXPECT_EQ(c->received, "got it");
  EXPECT_EQ(c->writes_done, 1);
  EXPECT_TRUE(seen == big);
}

TEST_F(TlsConnectionTest, StreamEndingDuringTheHandshakeFailsIt) {
  socket_server server([](int fd) {
    read_exactly(fd, 5);
    ::shutdown(fd, SHUT_WR);   // an orderly end, not a reset
    read_exactly(fd, 1 << 20);  // until the client closes
  });
  auto c = connect("localhost", server.port());
  EXPECT_TRUE(pump_until_closed(*c));
  EXPECT_EQ(c->events, events({error_event(UV_EOF), "closed"}));
}

// "::1" resolves to the IPv6 loopback only; the connection reaches the server through it
// (and then fails the name check, as an address is not a certificate name).
TEST_F(TlsConnectionTest, ConnectsThroughAnIpv6Address) {
  tls_server_options options;
  options.ipv6 = true;
  tls_server server(options, nullptr);
  auto c = connect("::1", server.port());
  EXPECT_TRUE(pump_until_closed(*c));
  EXPECT_TRUE(server.accepted());
  EXPECT_EQ(c->events, events({error_event(MBEDTLS_ERR_X509_CERT_VERIFY_FAILED), "closed"}));
}

TEST_F(TlsConnectionTest, DispatcherShutdownClosesAnOpenConnection) {
  tls_server server({}, [](tls_session& s) { s.read(1); });
  auto c = connect("localhost", server.port());
  EXPECT_TRUE(pump_until([&] { return c->has("connected"); }));
  d.reset();
  EXPECT_EQ(c->get_state(), pipe_connection::closed);
  EXPECT_EQ(c->events, events({"connected", "closed"}));
}

TEST_F(TlsConnectionTest, WithoutTheTestRootTheServerIsNotTrusted) {
  set_test_root_certificates(chars());
  tls_server server({}, nullptr);
  auto c = connect("localhost", server.port());
  EXPECT_TRUE(pump_until_closed(*c));
  EXPECT_EQ(c->events, events({error_event(MBEDTLS_ERR_X509_CERT_VERIFY_FAILED), "closed"}));
}

// The name is resolved on the loop's thread pool, not on the loop's own thread: with every
// pool thread busy the connection waits, and closing it cancels the resolution (nothing is
// connected, so nothing can be refused).
TEST_F(TlsConnectionTest, TheHostNameIsResolvedOffTheLoopsThread) {
  handle<recording_connection> c;
  {
    testing::pool_blocker busy(d->uv_loop());
    c = connect("localhost", closed_port());
    EXPECT_TRUE(connected_at_start);
    for (int i = 0; i < 5; ++i) d->pump();
    EXPECT_EQ(c->get_state(), pipe_connection::connecting);
    EXPECT_TRUE(c->events.empty());
    c->close();
    busy.release();
  }
  EXPECT_TRUE(pump_until_closed(*c));
  EXPECT_EQ(c->events, events({"closed"}));
}

// Captures standard output at the descriptor, where a script's own output goes.
class stdout_capture {
public:
  stdout_capture() {
    std::fflush(stdout);
    saved_ = ::dup(1);
    if (::pipe2(pipe_, O_NONBLOCK) == 0) ::dup2(pipe_[1], 1);
  }
  std::string end() {
    std::fflush(stdout);
    ::dup2(saved_, 1);
    ::close(saved_);
    ::close(pipe_[1]);
    std::string out;
    char block[4096];
    for (ssize_t n; (n = ::read(pipe_[0], block, sizeof block)) > 0;) out.append(block, size_t(n));
    ::close(pipe_[0]);
    return out;
  }

private:
  int saved_ = -1;
  int pipe_[2] = {-1, -1};
};

void collect_debug_text(void* parameter, unsigned, unsigned, const char16_t* text, unsigned length) {
  auto* seen = static_cast<std::string*>(parameter);
  for (unsigned i = 0; i < length; ++i) *seen += char(text[i]);  // the TLS texts are ASCII
}

TEST_F(TlsConnectionTest, SetUpAndVerificationTextsGoToTheDebugOutput) {
  debug_output before = get_debug_output();
  std::string seen;
  set_debug_output(&collect_debug_text, &seen);
  stdout_capture out;
  {
    tls_server server({&certificates().untrusted}, nullptr);
    auto c = connect("localhost", server.port());
    EXPECT_TRUE(pump_until_closed(*c));
  }
  std::string printed = out.end();
  set_debug_output(before.callback, before.parameter);
  EXPECT_EQ(printed, "");
  for (const char* text : {"\n  . Seeding the random number generator...\n ok\n  . Loading the CA root certificate ...\n ok (0 skipped)\n",
                           "  . Setting up the SSL/TLS structure...\n ok\n", " failed\n",
                           "The certificate is not correctly signed by the trusted CA"})
    EXPECT_NE(seen.find(text), std::string::npos) << text << " in " << seen;
}

}  // namespace
}  // namespace tool::async
