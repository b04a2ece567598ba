// The base of the WinINet tests: a direct internet handle, the environment's proxies cleared
// (loopback kept direct), and a helper that runs one request through the WinINet calls the
// system HTTP loader makes and collects what it saw.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "external/uv-tls/test_certificates.h"
#include "support/temp_folder.h"
#include "winapi/wininet/peer_scripts.h"
#include "winapi/wininet/python_peer.h"
#include "windows.h"
#include "wininet.h"

namespace wininet_test {

// Handed to each peer script here as its first argument, ahead of any paths or port; it is text
// because script arguments are strings.
constexpr const char* peer_limit_seconds = "30";

// The prelude and the server text are joined into one script. tls_origin starts the same script
// with two more arguments, the certificate and key paths, so leaving them out is what keeps this
// origin on plain HTTP.
inline std::unique_ptr<python_peer> start_origin() {
  return std::make_unique<python_peer>(std::string(peer_prelude) + origin_server,
                                       std::vector<std::string>{peer_limit_seconds});
}

// The origin over TLS with the identity's certificate and key, written to a fresh folder.
class tls_origin {
public:
  explicit tls_origin(const tool::async::testing::identity& id) {
    // The script is given paths, so both files have to be complete before the peer starts. Each
    // ofstream below is a temporary that closes, and so flushes, at the end of its own statement.
    std::string certificate = folder_.path() / "server.crt", key = folder_.path() / "server.key";
    std::ofstream(certificate) << id.certificate;
    std::ofstream(key) << id.key;
    peer_ = std::make_unique<python_peer>(std::string(peer_prelude) + origin_server,
                                          std::vector<std::string>{peer_limit_seconds, certificate, key});
  }
  int port() const { return peer_->port(); }

private:
  // Declared before peer_ because members are destroyed in reverse order: the peer goes first,
  // then the folder with the files it was given.
  winapi_test::temp_folder folder_;
  std::unique_ptr<python_peer> peer_;
};

// Needs the port of a running origin, so the origin is started first.
inline std::unique_ptr<python_peer> start_proxy(int origin_port) {
  return std::make_unique<python_peer>(std::string(peer_prelude) + proxy_server,
                                       std::vector<std::string>{peer_limit_seconds, std::to_string(origin_port)});
}

inline void clear_proxy_environment() {
  // Both spellings are removed since environment names are case-sensitive on this platform.
  for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
    unsetenv(name);
  setenv("no_proxy", "127.0.0.1,localhost", 1);
}

struct request_options {
  std::string verb = "GET";
  std::string headers;
  std::string body;
  // Redirects come back as the response by default. A test that wants them followed has to assign
  // flags afresh, because or-ing more bits in cannot take this one out.
  DWORD flags = INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_NO_AUTO_REDIRECT;
  const char* version = "HTTP/1.1";
  std::string host = "127.0.0.1";
  const char* user_name = nullptr;
  const char* password = nullptr;
  // Zero means that open_request leaves the request's security option alone.
  DWORD security_flags = 0;
};

// When sent is false, send_error holds the reason and the other fields keep their defaults, so
// read_ok says something only after a successful send.
struct response {
  bool sent = false;
  DWORD send_error = 0;
  int status = 0;
  std::string raw_headers;
  std::string body;
  bool read_ok = true;
  DWORD read_error = 0;

  // The first value of a header, from the raw block.
  std::string header(const std::string& name) const {
    // The leading line break ties the name to the start of a line, so asking for "Type" does not
    // match inside "Content-Type". The comparison is case-sensitive.
    size_t at = raw_headers.find("\r\n" + name + ": ");
    if (at == std::string::npos) return "<none>";
    // Steps over the line break, the name, the colon and the space: for "X-Proxied" that is 9 + 4
    // = 13 characters.
    at += name.size() + 4;
    return raw_headers.substr(at, raw_headers.find("\r\n", at) - at);
  }
};

inline std::string query_text(HINTERNET request, DWORD level) {
  DWORD length = 0;
  // Asks for the size with no buffer, which has to fail with ERROR_INSUFFICIENT_BUFFER when there
  // is a value. Any other outcome gives a marker that cannot be mistaken for an empty value.
  if (HttpQueryInfoA(request, level, nullptr, &length, nullptr) || GetLastError() != ERROR_INSUFFICIENT_BUFFER)
    return "<none>";
  std::string text(length, '\0');
  if (!HttpQueryInfoA(request, level, text.data(), &length, nullptr)) return "<failed>";
  // The first answer counts the terminating zero and the second does not: "200" asks for 4 and
  // then reports 3, so this drops the zero from the string.
  text.resize(length);
  return text;
}

// Reads the body in 4,096-byte pieces, as the loader does.
inline void read_body(HINTERNET request, response& r) {
  char block[4096];
  for (;;) {
    DWORD got = 0;
    if (!InternetReadFile(request, block, sizeof block, &got)) {
      // Bytes from earlier rounds stay in r.body, which lets a test check what arrived before the
      // failure.
      r.read_ok = false;
      r.read_error = GetLastError();
      return;
    }
    // A successful read of zero bytes marks the end of the body.
    if (got == 0) return;
    r.body.append(block, got);
  }
}

class wininet_fixture : public ::testing::Test {
protected:
  void SetUp() override {
    clear_proxy_environment();
    session = InternetOpenA("velko-test/1.0", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    ASSERT_NE(session, nullptr);
  }
  void TearDown() override { InternetCloseHandle(session); }

  // Opens a request on a connection of its own; both are closed by close_request.
  HINTERNET open_request(int port, const std::string& path, const request_options& o = {}, HINTERNET internet = nullptr) {
    HINTERNET c = InternetConnectA(internet ? internet : session, o.host.c_str(), INTERNET_PORT(port), o.user_name,
                                   o.password, INTERNET_SERVICE_HTTP, 0, 0);
    if (!c) return nullptr;
    LPCSTR accept[] = {"*/*", nullptr};
    HINTERNET r = HttpOpenRequestA(c, o.verb.c_str(), path.c_str(), o.version, "", accept, o.flags, 0);
    if (!r) {
      InternetCloseHandle(c);
      return nullptr;
    }
    // Set before the request is sent, so that it already applies to the handshake. The local copy
    // is there because the call takes a non-const pointer.
    if (o.security_flags) {
      DWORD flags = o.security_flags;
      InternetSetOptionA(r, INTERNET_OPTION_SECURITY_FLAGS, &flags, sizeof flags);
    }
    connections_[r] = c;
    return r;
  }
  // Expects a handle that open_request returned. The request is closed before the connection it
  // was opened on.
  void close_request(HINTERNET r) {
    InternetCloseHandle(r);
    InternetCloseHandle(connections_[r]);
    connections_.erase(r);
  }
  // Takes just the headers and body from the options; verb, version and flags were fixed when the
  // request was opened. On false the caller reads GetLastError before making another call.
  bool send(HINTERNET r, const request_options& o = {}) {
    return HttpSendRequestA(r, o.headers.c_str(), DWORD(o.headers.size()), o.body.empty() ? nullptr : (void*)o.body.data(),
                            DWORD(o.body.size()));
  }
  // For use after a successful send. The status stays 0 if it cannot be read as a number.
  void collect(HINTERNET r, response& out) {
    DWORD status = 0, length = sizeof status;
    if (HttpQueryInfoA(r, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr))
      out.status = int(status);
    out.raw_headers = query_text(r, HTTP_QUERY_RAW_HEADERS_CRLF);
    read_body(r, out);
  }

  response fetch(int port, const std::string& path, const request_options& o = {}, HINTERNET internet = nullptr) {
    response out;
    HINTERNET r = open_request(port, path, o, internet);
    if (!r) {
      // The error is fetched here and after a failed send before anything else runs, since a later
      // call such as close_request may overwrite the thread's last error.
      out.send_error = GetLastError();
      return out;
    }
    out.sent = send(r, o);
    if (!out.sent)
      out.send_error = GetLastError();
    else
      collect(r, out);
    close_request(r);
    return out;
  }

  HINTERNET session = nullptr;

private:
  // Maps each open request to its connection, so that callers need to keep just the request
  // handle.
  std::map<HINTERNET, HINTERNET> connections_;
};

}  // namespace wininet_test
