// WinINet failures: WinINet's codes for unreachable servers and time-outs, closes from another
// thread ending blocked calls, handles used wrongly, text that would break a request, and
// servers that send odd or oversized headers (crafted with the in-process socket server).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "winapi/wininet/wininet_fixture.h"
#include "tool/async/socket_server.h"
#include "winapi_testing.h"

namespace wininet_test {
namespace {

using ::testing::StartsWith;
using tool::async::testing::closed_port;
using tool::async::testing::read_exactly;
using tool::async::testing::send_all;
using tool::async::testing::socket_server;

using clock_type = std::chrono::steady_clock;

// Reads one request (up to its empty line) from a socket.
std::string read_request(int fd) {
  std::string got;
  while (got.find("\r\n\r\n") == std::string::npos) {
    std::string more = read_exactly(fd, 1);
    if (more.empty()) break;
    got += more;
  }
  return got;
}

class WininetFailures : public wininet_fixture {};

TEST_F(WininetFailures, UnreachableServersFailTheSendWithWinInetsCodes) {
  struct failure_case {
    const char* name;
    std::string host;
    int port;
    DWORD error;
  };
  const failure_case cases[] = {
      {"nothing listens", "127.0.0.1", closed_port(), ERROR_INTERNET_CANNOT_CONNECT},
      {"the name does not resolve", "no-such-host.invalid", 80, ERROR_INTERNET_NAME_NOT_RESOLVED},
      {"not a host name", "bad/host", 80, ERROR_INTERNET_INVALID_URL},
      {"an empty host", "", 80, ERROR_INTERNET_INVALID_URL},
  };
  for (const failure_case& c : cases) {
    SCOPED_TRACE(c.name);
    request_options o;
    o.host = c.host;
    response r = fetch(c.port, "/", o);
    EXPECT_FALSE(r.sent);
    EXPECT_EQ(r.send_error, c.error);
  }
}

// A listener whose queue is full takes no further connection: the connect waits, and the
// handle's connect time-out ends it.
TEST_F(WininetFailures, TheConnectTimeOutEndsAConnectThatHangs) {
  tool::async::testing::full_listener full;
  DWORD timeout = 300;
  ASSERT_TRUE(InternetSetOptionA(session, INTERNET_OPTION_CONNECT_TIMEOUT, &timeout, sizeof timeout));
  auto started = clock_type::now();
  response r = fetch(full.port(), "/");
  EXPECT_FALSE(r.sent);
  EXPECT_EQ(r.send_error, DWORD(ERROR_INTERNET_TIMEOUT));
  EXPECT_LT(clock_type::now() - started, std::chrono::seconds(5));
}

// The receive time-out runs on the layer's clock: moved by hand, it fails a wait at once.
TEST_F(WininetFailures, ASilentServerFailsTheWaitAfterTheReceiveTimeOut) {
  std::atomic<bool> asked{false};
  socket_server server([&](int fd) {
    read_request(fd);
    asked = true;
    read_exactly(fd, 1);  // silent until the client hangs up
  });
  winapi_testing::use_manual_clock(true);
  std::atomic<bool> done{false};
  response r;
  std::thread client([&] {
    r = fetch(server.port(), "/");
    done = true;
  });
  while (!asked) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(done) << "no time has passed on the layer's clock";
  winapi_testing::advance_clock(30001);
  client.join();
  winapi_testing::use_manual_clock(false);
  EXPECT_FALSE(r.sent);
  EXPECT_EQ(r.send_error, DWORD(ERROR_INTERNET_TIMEOUT));
}

// InternetCloseHandle from another thread ends the blocked call promptly, whether it closes
// the request or the internet handle it came from; the handle object stays valid until that
// call has returned. The server goes silent, after the request or after the response's head,
// so that the call blocks for good; the close comes once the layer says a call waits.
TEST_F(WininetFailures, ClosingFromAnotherThreadCancelsABlockedCall) {
  enum blocked_in { reading, sending, reading_parent_closed };
  for (blocked_in where : {reading, sending, reading_parent_closed}) {
    SCOPED_TRACE(where == sending ? "HttpSendRequestA" : where == reading ? "InternetReadFile" : "parent closed");
    socket_server silent([where](int fd) {
      read_request(fd);
      if (where != sending) send_all(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n");
      read_exactly(fd, 1);  // until the client goes
    });
    HINTERNET internet = InternetOpenA("velko-test/1.0", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    HINTERNET r = open_request(silent.port(), "/", {}, internet);
    std::atomic<bool> sent{false}, returned{false};
    bool blocked_call_ok = true;
    DWORD error = 0;
    std::thread client([&] {
      if (where == sending || send(r)) {
        sent = true;
        char block[4096];
        DWORD got = 0;
        blocked_call_ok = where == sending ? send(r) : InternetReadFile(r, block, sizeof block, &got);
        error = GetLastError();
      }
      returned = true;
    });
    // The send of a reading case has returned before sent is set: a waiting call is the read.
    while (!returned && (!sent || winapi_testing::internet_calls_waiting() == 0)) std::this_thread::yield();
    auto closed_at = clock_type::now();
    EXPECT_TRUE(InternetCloseHandle(where == reading_parent_closed ? internet : r));
    client.join();
    EXPECT_LT(clock_type::now() - closed_at, std::chrono::milliseconds(500));
    EXPECT_FALSE(blocked_call_ok);
    EXPECT_EQ(error, DWORD(ERROR_INTERNET_OPERATION_CANCELLED));
    EXPECT_FALSE(InternetCloseHandle(r));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    close_request(r);
    InternetCloseHandle(internet);
  }
}

TEST_F(WininetFailures, HandlesUsedWronglyFailWithWinInetsCodes) {
  char buffer[64];
  DWORD length = sizeof buffer, got = 0;
  HINTERNET bogus = reinterpret_cast<HINTERNET>(0x1234);
  EXPECT_FALSE(InternetReadFile(bogus, buffer, sizeof buffer, &got));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(HttpQueryInfoA(session, HTTP_QUERY_STATUS_CODE, buffer, &length, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INTERNET_INCORRECT_HANDLE_TYPE));
  EXPECT_EQ(HttpOpenRequestA(session, "GET", "/", nullptr, nullptr, nullptr, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INTERNET_INCORRECT_HANDLE_TYPE));

  HINTERNET r = open_request(closed_port(), "/");
  EXPECT_FALSE(InternetReadFile(r, buffer, sizeof buffer, &got));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INTERNET_INCORRECT_HANDLE_STATE)) << "nothing sent yet";
  EXPECT_FALSE(HttpQueryInfoA(r, HTTP_QUERY_STATUS_CODE, buffer, &length, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INTERNET_INCORRECT_HANDLE_STATE));

  // Closing the internet handle closes what was made from it.
  HINTERNET other = InternetOpenA("x", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  HINTERNET c = InternetConnectA(other, "127.0.0.1", 80, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
  HINTERNET child = HttpOpenRequestA(c, "GET", "/", nullptr, nullptr, nullptr, 0, 0);
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(InternetCloseHandle(other));
  EXPECT_FALSE(InternetCloseHandle(child));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  close_request(r);
}

TEST_F(WininetFailures, TextThatWouldBreakTheRequestIsRefused) {
  HINTERNET c = InternetConnectA(session, "127.0.0.1", 80, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
  for (const char* verb : {"GE T", "GET\r\nX: y", "G(E)T"}) {
    EXPECT_EQ(HttpOpenRequestA(c, verb, "/", nullptr, nullptr, nullptr, 0, 0), nullptr) << verb;
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  }
  EXPECT_EQ(HttpOpenRequestA(c, "GET", "/", "HTTP/2.0", nullptr, nullptr, 0, 0), nullptr);
  EXPECT_EQ(HttpOpenRequestA(c, "GET", "/", nullptr, "http://a/\r\nX: y", nullptr, 0, 0), nullptr);
  EXPECT_EQ(InternetOpenA("agent\r\nX: y", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0), nullptr);
  InternetCloseHandle(c);

  // Header text is header lines only.
  for (const char* headers : {"no colon here\r\n", ": no name\r\n", "Bad Name: x\r\n", " X-Folded: y\r\n"}) {
    SCOPED_TRACE(headers);
    request_options o;
    o.headers = headers;
    response r = fetch(closed_port(), "/", o);
    EXPECT_FALSE(r.sent);
    EXPECT_EQ(r.send_error, DWORD(ERROR_HTTP_INVALID_HEADER));
  }
}

TEST_F(WininetFailures, OptionsAnswerAndRefuseAsDocumented) {
  DWORD value = 0, length = sizeof value;
  ASSERT_TRUE(InternetQueryOptionA(session, INTERNET_OPTION_CONNECT_TIMEOUT, &value, &length));
  EXPECT_EQ(value, 60000u);
  ASSERT_TRUE(InternetQueryOptionA(session, INTERNET_OPTION_HTTP_DECODING, &value, &length));
  EXPECT_EQ(value, DWORD(FALSE));
  value = 1234;
  EXPECT_TRUE(InternetSetOptionW(session, INTERNET_OPTION_CONNECT_TIMEOUT, &value, sizeof value));
  HINTERNET r = open_request(80, "/");
  ASSERT_TRUE(InternetQueryOptionA(r, INTERNET_OPTION_CONNECT_TIMEOUT, &value, &length));
  EXPECT_EQ(value, 1234u) << "inherited by the handles made after";

  EXPECT_FALSE(InternetQueryOptionA(session, INTERNET_OPTION_SECURITY_FLAGS, &value, &length));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INTERNET_INCORRECT_HANDLE_TYPE));
  ASSERT_TRUE(InternetQueryOptionA(r, INTERNET_OPTION_SECURITY_FLAGS, &value, &length));
  EXPECT_EQ(value, 0u);
  // Checks that are never switched off: the certificate's name and dates.
  for (DWORD relax : {DWORD(0x1000), DWORD(0x2000)}) {
    EXPECT_FALSE(InternetSetOptionA(r, INTERNET_OPTION_SECURITY_FLAGS, &relax, sizeof relax));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  }
  EXPECT_FALSE(InternetSetOptionA(r, 999, &value, sizeof value));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INTERNET_INVALID_OPTION));
  EXPECT_FALSE(InternetSetOptionA(r, INTERNET_OPTION_CONNECT_TIMEOUT, &value, 2));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INTERNET_BAD_OPTION_LENGTH));
  length = 2;
  EXPECT_FALSE(InternetQueryOptionA(r, INTERNET_OPTION_CONNECT_TIMEOUT, &value, &length));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(length, 4u);
  close_request(r);
}

struct crafted_case {
  const char* name;
  std::vector<std::string> pieces;  // sent one after another
  int status;
  std::string raw_start;
  std::string body;
};

// The headers as they split in transit: interim responses give way to the final one, bare LF
// line ends become CRLF, and lines without a colon are kept in the raw block but are no field.
TEST_F(WininetFailures, HeadersSplitInTransitAreReadAsOneResponse) {
  const crafted_case cases[] = {
      {"interim responses",
       {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </a>\r\n\r\n",
        "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"},
       200, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n", "ok"},
      {"bytes one at a time", {"H", "TTP/1.1 20", "1 Made\r", "\nX-A: ", "b\r\nContent-", "Length: 3\r\n\r", "\nabc"},
       201, "HTTP/1.1 201 Made\r\nX-A: b\r\nContent-Length: 3\r\n\r\n", "abc"},
      {"bare line feeds", {"HTTP/1.1 200 OK\nContent-Length: 1\nX-B:  spaced  \n\nz"}, 200,
       "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nX-B:  spaced  \r\n\r\n", "z"},
  };
  for (const crafted_case& c : cases) {
    SCOPED_TRACE(c.name);
    socket_server server([&](int fd) {
      read_request(fd);
      for (const std::string& piece : c.pieces) {
        send_all(fd, piece);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
    response r = fetch(server.port(), "/");
    ASSERT_TRUE(r.sent) << r.send_error;
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.raw_headers, c.raw_start);
    EXPECT_EQ(r.body, c.body);
  }
}

TEST_F(WininetFailures, HeadersWithoutEndFailInsteadOfGrowing) {
  socket_server server([&](int fd) {
    read_request(fd);
    send_all(fd, "HTTP/1.1 200 OK\r\n");
    std::string line = "X-Filler: " + std::string(1000, 'f') + "\r\n";
    for (int i = 0; i < 4096 && send_all(fd, line); ++i) {
    }
  });
  response r = fetch(server.port(), "/");
  EXPECT_FALSE(r.sent);
  EXPECT_THAT(r.send_error, ::testing::AnyOf(DWORD(ERROR_HTTP_INVALID_SERVER_RESPONSE), DWORD(ERROR_NOT_ENOUGH_MEMORY)));
}

TEST_F(WininetFailures, ABrokenStatusLineFailsTheSend) {
  socket_server server([&](int fd) {
    read_request(fd);
    send_all(fd, "garbage that is no response\r\n\r\n");
  });
  response r = fetch(server.port(), "/");
  EXPECT_FALSE(r.sent);
  EXPECT_EQ(r.send_error, DWORD(ERROR_HTTP_INVALID_SERVER_RESPONSE));
}

}  // namespace
}  // namespace wininet_test
