// WinINet requests against Python's http.server: what goes out, what the query calls answer,
// bodies in their framings and encodings, redirects, keep-alive, cookies and credentials.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "winapi/wininet/wininet_fixture.h"

namespace wininet_test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

class WininetRequests : public wininet_fixture {
protected:
  void SetUp() override {
    wininet_fixture::SetUp();
    origin = start_origin();
    // A zero port ends the set-up here, before any test builds a request from it.
    ASSERT_NE(origin->port(), 0);
  }
  int port() const { return origin->port(); }
  std::unique_ptr<python_peer> origin;
};

TEST_F(WininetRequests, QueryInfoAnswersTheFinalResponsesHeaders) {
  HINTERNET r = open_request(port(), "/hello");
  ASSERT_TRUE(send(r));

  // The length goes in as the buffer's size and comes back as the size of the answer, so it is set
  // again before most of the queries below.
  DWORD status = 0, length = sizeof status;
  ASSERT_TRUE(HttpQueryInfoA(r, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr));
  EXPECT_EQ(status, 200u);
  // Without the number flag the same status comes back as text.
  EXPECT_EQ(query_text(r, HTTP_QUERY_STATUS_CODE), "200");
  EXPECT_EQ(query_text(r, HTTP_QUERY_CONTENT_TYPE), "text/plain");
  EXPECT_EQ(query_text(r, HTTP_QUERY_CONTENT_LENGTH), "5");
  DWORD content_length = 0;
  length = sizeof content_length;
  EXPECT_TRUE(HttpQueryInfoA(r, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &content_length, &length, nullptr));
  EXPECT_EQ(content_length, 5u);

  std::string raw = query_text(r, HTTP_QUERY_RAW_HEADERS_CRLF);
  EXPECT_THAT(raw, StartsWith("HTTP/1.1 200 OK\r\n"));
  // The raw block keeps a repeated header as separate lines in the order received.
  EXPECT_THAT(raw, HasSubstr("\r\nX-Repeat: one\r\nX-Repeat: two\r\n"));
  // The block ends with the empty line that closes the headers.
  EXPECT_EQ(raw.substr(raw.size() - 4), "\r\n\r\n");

  // The size asked for counts the terminating zero; the size answered does not.
  char small[4];
  // "text/plain" has 10 characters and needs 11 bytes with its zero, so four bytes are too few and
  // the call reports 11.
  length = sizeof small;
  EXPECT_FALSE(HttpQueryInfoA(r, HTTP_QUERY_CONTENT_TYPE, small, &length, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(length, 11u);
  char fits[11];
  // The length still holds the 11 from the failed call, which is exactly the size of this buffer.
  EXPECT_TRUE(HttpQueryInfoA(r, HTTP_QUERY_CONTENT_TYPE, fits, &length, nullptr));
  EXPECT_EQ(length, 10u);
  EXPECT_STREQ(fits, "text/plain");

  // Three different refusals follow. The first is a header that the response does not carry.
  length = sizeof fits;
  EXPECT_FALSE(HttpQueryInfoA(r, HTTP_QUERY_LOCATION, fits, &length, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_HTTP_HEADER_NOT_FOUND));
  length = sizeof status;
  // The header exists, but "text/plain" cannot be turned into a number.
  EXPECT_FALSE(HttpQueryInfoA(r, HTTP_QUERY_CONTENT_TYPE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_HTTP_INVALID_HEADER));
  length = sizeof fits;
  // This query number is not one the call accepts, which is a different error from a missing
  // header.
  EXPECT_FALSE(HttpQueryInfoA(r, 9999, fits, &length, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_HTTP_INVALID_QUERY_REQUEST));

  response body;
  // None of the queries above used up the body: all five bytes are still there to read.
  read_body(r, body);
  EXPECT_TRUE(body.read_ok);
  EXPECT_EQ(body.body, "hello");
  close_request(r);
}

TEST_F(WininetRequests, HeadAnswersHeadersWithoutBody) {
  request_options o;
  o.verb = "HEAD";
  response r = fetch(port(), "/hello", o);
  ASSERT_TRUE(r.sent);
  EXPECT_EQ(r.status, 200);
  // The length describes the body a GET would bring. The read must still end at once with success
  // instead of waiting for five bytes that do not come.
  EXPECT_EQ(r.header("Content-Length"), "5");
  EXPECT_TRUE(r.read_ok);
  EXPECT_EQ(r.body, "");
}

TEST_F(WininetRequests, TheRequestGoesOutAsWinInetWritesIt) {
  request_options o;
  o.verb = "POST";
  o.version = "HTTP/1.0";
  // Or-ing keeps the default flags, so the connection is still asked to stay open.
  o.flags |= INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_FORMS_SUBMIT;
  // The caller's wrong length is replaced by the body's own; an empty value is still sent.
  o.headers = "X-One: 1\r\nContent-Length: 999\r\nX-Empty:\r\n";
  o.body = "a=1&b=2";
  response r = fetch(port(), "/echo/a b?q=1#fragment", o);
  ASSERT_TRUE(r.sent) << r.send_error;
  EXPECT_EQ(r.status, 200);
  // The space is escaped as %20, the query is kept, and the fragment is not sent.
  EXPECT_THAT(r.body, StartsWith("POST /echo/a%20b?q=1 HTTP/1.0\n"));
  // The leading and trailing line breaks make each pattern match a whole header line. The length
  // is 7 for the seven bytes of "a=1&b=2", not the 999 given by the caller.
  for (const char* line : {"\nUser-Agent: velko-test/1.0\n", "\nAccept: */*\n", "\nPragma: no-cache\n",
                           "\nConnection: Keep-Alive\n", "\nX-One: 1\n", "\nX-Empty: \n", "\nContent-Length: 7\n"})
    EXPECT_THAT(r.body, HasSubstr(line));
  // INTERNET_FLAG_FORMS_SUBMIT does not add a content type by itself, and Accept-Encoding is
  // absent as long as decoding is off.
  for (const char* absent : {"Content-Type", "Expect", "Accept-Encoding"}) EXPECT_THAT(r.body, Not(HasSubstr(absent)));
  // Nine characters are the two line breaks that end the headers plus the seven bytes of the body.
  EXPECT_EQ(r.body.substr(r.body.size() - 9), "\n\na=1&b=2");

  // POST and PUT without body say so; other verbs go out as written.
  o = {};
  // The options were reset just above, so neither the body nor the headers of the POST go along.
  o.verb = "PUT";
  EXPECT_THAT(fetch(port(), "/echo", o).body, HasSubstr("\nContent-Length: 0\n"));
  o.verb = "DELETE";
  EXPECT_THAT(fetch(port(), "/echo", o).body, StartsWith("DELETE /echo HTTP/1.1\n"));
}

TEST_F(WininetRequests, WithoutAutoRedirectTheRedirectIsTheResponse) {
  response r = fetch(port(), "/to/302?/hello");
  ASSERT_TRUE(r.sent);
  // The default flags switch off following, so both the redirect's own headers and its short body
  // can be read.
  EXPECT_EQ(r.status, 302);
  EXPECT_EQ(r.header("Location"), "/hello");
  EXPECT_EQ(r.body, "moved");
}

// In the "/to/" paths the part after the question mark is the location the server sends back. A
// followed redirect ends at the echo, whose first line shows the method and path of the last
// request.
struct redirect_case {
  const char* name;
  std::string verb, path, body;
  int status;
  std::string first_line;  // of the echo, or the body
  // Whether the final answer ends in "data", the body sent by the POST and PUT cases.
  bool body_kept;
};

TEST_F(WininetRequests, AutoRedirectFollowsAsWinInetDoes) {
  std::string here = "http://127.0.0.1:" + std::to_string(port());
  // The chain rows mark the limit: "/chain/3" runs to its end with a 200, while "/chain/11" stops
  // with a 302 after ten redirects have been followed.
  const redirect_case cases[] = {
      {"a chain", "GET", "/chain/3", "", 200, "end of chain", false},
      {"303 turns a POST into a GET", "POST", "/to/303?/echo/x", "data", 200, "GET /echo/x HTTP/1.1", false},
      {"302 after a POST goes on as a GET", "POST", "/to/302?/echo/x", "data", 200, "GET /echo/x HTTP/1.1", false},
      {"307 keeps method and body", "POST", "/to/307?/echo/x", "data", 200, "POST /echo/x HTTP/1.1", true},
      {"308 keeps method and body", "PUT", "/to/308?/echo/x", "data", 200, "PUT /echo/x HTTP/1.1", true},
      {"a relative location", "GET", "/to/301?../echo/rel", "", 200, "GET /echo/rel HTTP/1.1", false},
      {"an absolute location", "GET", "/to/302?" + here + "/echo/abs", "", 200, "GET /echo/abs HTTP/1.1", false},
      {"another scheme is not followed", "GET", "/to/302?gopher://127.0.0.1:" + std::to_string(port()) + "/", "", 302,
       "moved", false},
      {"the eleventh redirect is the response", "GET", "/chain/11", "", 302, "", false},
  };
  for (const redirect_case& c : cases) {
    SCOPED_TRACE(c.name);
    request_options o;
    // Assigned, not or-ed, to drop the default INTERNET_FLAG_NO_AUTO_REDIRECT.
    o.flags = INTERNET_FLAG_KEEP_CONNECTION;
    o.verb = c.verb;
    o.body = c.body;
    response r = fetch(port(), c.path, o);
    ASSERT_TRUE(r.sent) << r.send_error;
    EXPECT_EQ(r.status, c.status);
    // A body with no line break, such as "moved", is compared whole, because find then returns
    // npos and substr takes everything.
    EXPECT_EQ(r.body.substr(0, r.body.find('\n')), c.first_line);
    // The size is checked first because size() - 4 would wrap around for a shorter body, as in the
    // last row, whose body is empty.
    EXPECT_EQ(r.body.size() >= 4 && r.body.substr(r.body.size() - 4) == "data", c.body_kept);
  }
}

TEST_F(WininetRequests, RedirectsToAnotherOriginLeaveCredentialsBehind) {
  auto other = start_origin();
  request_options o;
  o.flags = INTERNET_FLAG_KEEP_CONNECTION;
  o.user_name = "user";
  o.password = "pass";
  o.headers = "Cookie: a=1\r\nX-Kept: yes\r\n";
  response same = fetch(port(), "/to/302?/echo", o);
  // The value is "user:pass" in Base64. A redirect within the origin keeps both the credentials
  // and the cookie.
  EXPECT_THAT(same.body, HasSubstr("\nAuthorization: Basic dXNlcjpwYXNz\n"));
  EXPECT_THAT(same.body, HasSubstr("\nCookie: a=1\n"));
  response moved = fetch(port(), "/to/302?http://127.0.0.1:" + std::to_string(other->port()) + "/echo", o);
  // Shows that the redirect was followed and echoed, without which the two checks for absent text
  // below would pass on an empty body.
  EXPECT_THAT(moved.body, StartsWith("GET /echo HTTP/1.1\n"));
  // Other headers of the caller still travel to the new origin; it is the credentials and the
  // cookie that are held back.
  EXPECT_THAT(moved.body, HasSubstr("\nX-Kept: yes\n"));
  EXPECT_THAT(moved.body, Not(HasSubstr("Authorization")));
  EXPECT_THAT(moved.body, Not(HasSubstr("Cookie")));
}

TEST_F(WininetRequests, HttpDecodingUnpacksTheBodyAndKeepsTheHeader) {
  DWORD on = TRUE;
  // Set on the session, from which the requests opened below take it over.
  ASSERT_TRUE(InternetSetOptionA(session, INTERNET_OPTION_HTTP_DECODING, &on, sizeof on));
  std::string expected_gzip, expected_deflate;
  // 200 repeats give 2,400 bytes of the first text and 2,800 of the second.
  for (int i = 0; i < 200; ++i) expected_gzip += "packed text ", expected_deflate += "deflated text ";
  response gz = fetch(port(), "/gzip");
  EXPECT_EQ(gz.body, expected_gzip);
  // The header still names gzip although the body is already unpacked, so a caller must not decode
  // it a second time on the strength of the header.
  EXPECT_EQ(gz.header("Content-Encoding"), "gzip");
  EXPECT_EQ(fetch(port(), "/deflate").body, expected_deflate);
  // With the option on, the request itself also offers the encodings.
  EXPECT_THAT(fetch(port(), "/echo").body, HasSubstr("\nAccept-Encoding: gzip, deflate\n"));

  response bad = fetch(port(), "/bad-gzip");
  // The send succeeds because the headers are in order; the damage comes to light when the body is
  // read.
  ASSERT_TRUE(bad.sent);
  EXPECT_FALSE(bad.read_ok);
  EXPECT_EQ(bad.read_error, DWORD(ERROR_INTERNET_DECODING_FAILED));

  // Off (the default), the packed bytes arrive as sent.
  HINTERNET plain = InternetOpenA("velko-test/1.0", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  response raw = fetch(port(), "/gzip", {}, plain);
  // The two bytes with which a gzip stream begins.
  EXPECT_EQ(raw.body.substr(0, 2), "\x1f\x8b");
  InternetCloseHandle(plain);
}

TEST_F(WininetRequests, BodiesArriveWholeInEveryFraming) {
  EXPECT_EQ(fetch(port(), "/chunked").body, "one two three");
  EXPECT_EQ(fetch(port(), "/slow").body, "tick tick tick tick tick ");
  // With this response the end of the connection is the end of the body, so the last read has to
  // succeed, unlike in the cut responses of the next test.
  response close = fetch(port(), "/close");
  EXPECT_TRUE(close.read_ok);
  EXPECT_EQ(close.body, "until the connection closes");
  response big = fetch(port(), "/big/3000000");  // past the buffer that pauses the transfer
  // The size is asserted first, so the loop below compares a body of the full length.
  ASSERT_EQ(big.body.size(), 3000000u);
  bool pattern = true;
  // Byte 36, for example, is 36 * 7 % 251 = 1. The pattern repeats every 251 bytes, which does not
  // divide the 4,096-byte read size, so blocks in the wrong order would show. The cast matters
  // because char may be signed, and the loop stops at the first wrong byte.
  for (size_t i = 0; i < big.body.size() && pattern; ++i) pattern = uint8_t(big.body[i]) == i * 7 % 251;
  EXPECT_TRUE(pattern);
}

TEST_F(WininetRequests, BodiesCutShortFailTheRead) {
  response cut = fetch(port(), "/cut");
  ASSERT_TRUE(cut.sent);
  EXPECT_EQ(cut.body, "0123456789") << "the bytes that came are read first";
  EXPECT_FALSE(cut.read_ok);
  // A body that stops early gives the same error whether or not it came in chunks.
  EXPECT_EQ(cut.read_error, DWORD(ERROR_INTERNET_CONNECTION_RESET));
  response chunked = fetch(port(), "/cut-chunked");
  EXPECT_EQ(chunked.body, "first part");
  EXPECT_FALSE(chunked.read_ok);
  EXPECT_EQ(chunked.read_error, DWORD(ERROR_INTERNET_CONNECTION_RESET));
}

TEST_F(WininetRequests, KeepAliveReusesTheConnectionAcrossRequestHandles) {
  // The test depends on the answer being the same for requests on one connection and different on
  // another. Each fetch closes its own handles, so an equal answer means that the connection
  // outlived them.
  std::string first = fetch(port(), "/peer").body;
  EXPECT_EQ(fetch(port(), "/peer").body, first);
  request_options old;
  old.version = "HTTP/1.0";
  // An HTTP/1.0 request shares the kept connection too, as the default flags ask for keep-alive.
  EXPECT_EQ(fetch(port(), "/peer", old).body, first);
  fetch(port(), "/close");  // the server ends that connection
  // With the kept connection gone, the next request has to open a new one.
  EXPECT_NE(fetch(port(), "/peer").body, first);
}

TEST_F(WininetRequests, CookiesAreKeptForTheProcessAndSentBack) {
  // The response itself is of no interest; the call is made for the cookie it leaves behind.
  fetch(port(), "/set-cookie/abc123");
  // A second internet handle shows that the cookie is not tied to the session that received it.
  HINTERNET another = InternetOpenA("velko-test/1.0", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  EXPECT_THAT(fetch(port(), "/echo", {}, another).body, HasSubstr("\nCookie: session=abc123\n"));
  InternetCloseHandle(another);
}

TEST_F(WininetRequests, ConnectionCredentialsGoOutAsBasicAuthorization) {
  request_options o;
  // Name and password reach WinINet through InternetConnectA in open_request; the test writes no
  // Authorization header itself.
  o.user_name = "user";
  o.password = "pass";
  EXPECT_THAT(fetch(port(), "/echo", o).body, HasSubstr("\nAuthorization: Basic dXNlcjpwYXNz\n"));
}

}  // namespace
}  // namespace wininet_test
