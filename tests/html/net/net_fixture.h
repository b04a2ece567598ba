// The base of the network client tests: the thread's dispatcher, proxies cleared, the WinINet
// tests' Python origin for real peers, crafted-byte servers, and requests fetched through the
// engine's HTTP client until they are done.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "html/markup/request.h"
#include "html/net/http_connection.h"
#include "winapi/wininet/wininet_fixture.h"
#include "tool/async/dispatcher_fixture.h"
#include "tool/async/socket_server.h"

namespace net_test {

// The request head as a server reads it: up to and with its empty line.
inline std::string read_request_head(int fd) {
  std::string head;
  char c;
  while (head.find("\r\n\r\n") == std::string::npos && ::recv(fd, &c, 1, 0) == 1) head += c;
  return head;
}

inline std::string body_of(const html::request& r) {
  tool::bytes b = r.data_bytes();
  return std::string(reinterpret_cast<const char*>(b.start), b.length);
}

inline std::string header_of(const html::request& r, const char* name) {
  int64_t i = r.response_headers.get_index(tool::string(name));
  return i < 0 ? "<none>" : std::string(r.response_headers.value_at(i).c_str());
}

class net_fixture : public tool::async::testing::dispatcher_fixture {
protected:
  void SetUp() override {
    dispatcher_fixture::SetUp();
    wininet_test::clear_proxy_environment();
  }

  tool::handle<html::request> make_request(const std::string& url, const char* method = "GET") {
    tool::handle<html::request> r(new html::request(tool::chars(url.c_str()), html::request::raw_data));
    r->method = method;
    return r;
  }

  // Sends through the engine's client and pumps until the request is done.
  bool fetch(html::request* r, size_t limit = http::default_response_limit) {
    http::http_connection::send(r, limit);
    return pump_until([r] { return r->is_done(); });
  }

  std::string origin_url(int port, const std::string& path) { return "http://127.0.0.1:" + std::to_string(port) + path; }
};

// With the WinINet tests' Python origin running for each test.
class origin_fixture : public net_fixture {
protected:
  void SetUp() override {
    net_fixture::SetUp();
    origin = wininet_test::start_origin();
    ASSERT_GT(origin->port(), 0);
  }
  std::string url(const std::string& path) { return origin_url(origin->port(), path); }
  std::unique_ptr<wininet_test::python_peer> origin;
};

}  // namespace net_test
