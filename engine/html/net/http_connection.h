// The engine's HTTP/1.1 client connection: one request at a time over a pipe connection
// (plain or TLS), the response read by http-parser, redirects followed on fresh connections,
// the connection kept for reuse by the same thread for five seconds after a keep-alive
// response, and a request that waits past its time limits failed.
#pragma once

#include <cstdint>
#include <memory>

#include "html/markup/request.h"
#include "html/net/response_limit.h"
#include "wininet.h"
#include "tool/async/pipe_connection.h"
#include "tool/async/timer.h"
#include "tool/url/url.h"

struct http_parser;

namespace http {

// How long a request may wait, in milliseconds, 0 for no limit: for its connection, between
// two reads or writes, and in all (redirects included).
struct time_limits {
  uint64_t connect_ms = 30000;
  uint64_t idle_ms = 60000;
  uint64_t total_ms = 0;
};

class http_connection : public tool::async::pipe_connection {
public:
  static constexpr uint64_t idle_close_ms = 5000;
  static constexpr uint32_t max_redirects = 5;
  // What a malformed, cut or upgraded response fails with.
  static constexpr int32_t bad_response = 520;
  // What a request that ran out of time fails with.
  static constexpr int32_t timed_out = ERROR_INTERNET_TIMEOUT;

  explicit http_connection(tool::async::dispatch* dispatcher);
  ~http_connection() override;

  // Sends the request on a connection of this thread that is idle with the same scheme, host
  // and port, or on a new one; that connection.
  static tool::handle<http_connection> send(html::request* r, size_t response_limit = default_response_limit,
                                            time_limits limits = {});
  // Puts a request on this connection and connects or sends.
  void start(html::request* r);
  // Writes the current request (once connected).
  void send_request();
  // Sends the current request again to the location of its redirect response; false when
  // the redirect is not followed.
  bool follow_redirect(tool::chars location);

  // The URL's port, or its scheme's default.
  static int32_t port_of(const tool::url& u);
  // False for text that would break a request line: a space, CR, LF or NUL, or nothing.
  static bool is_request_line_safe(tool::chars text);

  // Connected, between requests, idle for less than the idle delay, to the URL's origin.
  bool is_idle_for(const tool::url& target);
  html::request* current_request() const { return request_.ptr(); }

  void shutdown() override;
  const void* get_type_id() const override;
  bool is_of_type(const void* id) const override;
  tool::chars get_type_name() const override { return "html.http_connection"; }

protected:
  // Makes the request current with a fresh response parser, without sending anything.
  void begin_response(html::request* r);

  void on_connected() override;
  void on_data(tool::bytes data) override;
  void on_written() override;
  void on_closed() override;
  void on_error(int code) override;

private:
  struct callbacks;  // the http-parser callbacks
  friend struct callbacks;

  bool is_interim() const;
  void reset_message();
  void end_request(int32_t code, bool failed);
  void complete_message();
  void go_idle();
  static void stop_timer(tool::handle<tool::async::timer>& t);
  // The request made progress: its idle limit starts again.
  void note_activity();
  // Arms the watch for the nearest limit of the current request, or fails it when one passed.
  void watch_time();
  uint64_t next_deadline() const;
  void store_header();
  // The response's content type (with its charset) and declared length into the request.
  void take_content_head();
  void feed(tool::bytes data);

  tool::url target_;
  tool::handle<html::request> request_;
  tool::array<uint8_t> body_;  // the request body, kept to be sent again on a redirect
  tool::handle<tool::async::timer> idle_timer_;
  uint64_t idle_since_ = 0;
  time_limits limits_;
  tool::handle<tool::async::timer> watch_timer_;
  uint64_t request_started_ = 0;
  uint64_t last_activity_ = 0;
  tool::array<uint8_t> output_;
  bool writing_ = false;
  bool connected_once_ = false;
  size_t response_limit_ = default_response_limit;

  std::unique_ptr<::http_parser> parser_;  // http-parser's response state
  int32_t status_ = 0;
  uint64_t content_length_ = 0;
  uint64_t body_received_ = 0;
  bool keep_alive_ = false;
  bool head_request_ = false;
  bool value_started_ = false;
  tool::string status_text_;
  tool::string header_name_;
  tool::string header_value_;
};

}  // namespace http
