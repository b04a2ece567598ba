// Reading a response with http-parser: headers into the request (a chunked body's trailer
// left out), the body appended as it comes, interim 1xx responses skipped, and the end of the
// message completing the request, following a redirect, or keeping the connection for the
// next request.
#include "html/net/http_connection.h"

#include <http_parser.h>

namespace http {

struct http_connection::callbacks {
  static http_connection* of(http_parser* p) { return static_cast<http_connection*>(p->data); }

  static int message_begin(http_parser* p) {
    http_connection* c = of(p);
    if (!c->request_) return -1;  // a response nobody asked for
    c->reset_message();
    c->output_.clear();
    return 0;
  }
  static int status(http_parser* p, const char* at, size_t n) {
    of(p)->status_text_.append(tool::chars(at, n));
    return 0;
  }
  // Fields after the header block are a chunked body's trailer, which never joins the headers
  // (RFC 7230, 4.1.2): status_ is set once the block is complete.
  static int header_field(http_parser* p, const char* at, size_t n) {
    http_connection* c = of(p);
    if (c->status_ != 0) return 0;
    if (c->value_started_) c->store_header();
    c->header_name_.append(tool::chars(at, n));
    return 0;
  }
  static int header_value(http_parser* p, const char* at, size_t n) {
    http_connection* c = of(p);
    if (c->status_ != 0) return 0;
    c->header_value_.append(tool::chars(at, n));
    c->value_started_ = true;
    return 0;
  }
  static int headers_complete(http_parser* p) {
    http_connection* c = of(p);
    c->store_header();
    c->status_ = int32_t(p->status_code);
    c->content_length_ = p->content_length;
    c->keep_alive_ = http_should_keep_alive(p) != 0;
    if (c->is_interim()) return 0;
    if (c->status_ == 101) {
      c->end_request(bad_response, true);  // nothing here speaks another protocol
      return -1;
    }
    if (c->content_length_ != ULLONG_MAX && c->content_length_ > c->response_limit_) {
      c->end_request(response_too_large, true);
      return -1;
    }
    c->take_content_head();
    if (c->head_request_) return 1;  // a response to HEAD has no body
    // A declared length is taken at once, so the body never moves as it grows.
    if (c->content_length_ != ULLONG_MAX) c->request_->data.reserve(c->request_->data.length() + size_t(c->content_length_));
    return 0;
  }
  static int body(http_parser* p, const char* at, size_t n) {
    http_connection* c = of(p);
    if (!c->request_) return -1;
    c->body_received_ += n;
    if (c->body_received_ > c->response_limit_) {
      c->end_request(response_too_large, true);
      return -1;
    }
    c->request_->append_data(tool::bytes(reinterpret_cast<const uint8_t*>(at), n));
    return 0;
  }
  static int message_complete(http_parser* p) {
    http_connection* c = of(p);
    // A message that ends without a header block of its own is no response: feed fails it.
    if (c->status_ == 0) return -1;
    if (c->is_interim()) {
      // 100 Continue and the like come before the response itself.
      c->request_->response_headers.clear();
      c->reset_message();
      return 0;
    }
    c->complete_message();
    return 0;
  }

  static const http_parser_settings settings;
};

const http_parser_settings http_connection::callbacks::settings = {
    .on_message_begin = message_begin,
    .on_url = nullptr,
    .on_status = status,
    .on_header_field = header_field,
    .on_header_value = header_value,
    .on_headers_complete = headers_complete,
    .on_body = body,
    .on_message_complete = message_complete,
    .on_chunk_header = nullptr,
    .on_chunk_complete = nullptr,
};

bool http_connection::is_interim() const { return status_ >= 100 && status_ < 200 && status_ != 101; }

void http_connection::reset_message() {
  status_ = 0;
  content_length_ = 0;
  body_received_ = 0;
  keep_alive_ = false;
  value_started_ = false;
  writing_ = false;
  status_text_.clear();
  header_name_.clear();
  header_value_.clear();
}

void http_connection::take_content_head() {
  html::request& r = *request_;
  int64_t type = r.response_headers.get_index(tool::string("Content-Type"));
  if (type >= 0) r.accept_content_type(r.response_headers.value_at(type));
  if (content_length_ != ULLONG_MAX && content_length_ <= INT32_MAX) r.expected_length = int32_t(content_length_);
}

void http_connection::store_header() {
  if (!header_name_.is_empty() && request_) request_->response_headers.set(header_name_, header_value_);
  header_name_.clear();
  header_value_.clear();
  value_started_ = false;
}

void http_connection::complete_message() {
  tool::handle<http_connection> hold(this);
  tool::string location = request_->response_headers.get(tool::string("Location"));
  if (!follow_redirect(location)) request_->finish(status_);
  request_.reset();
  if (keep_alive_)
    go_idle();
  else
    shutdown();
}

void http_connection::feed(tool::bytes data) {
  tool::handle<http_connection> hold(this);
  size_t parsed = http_parser_execute(parser_.get(), &callbacks::settings, reinterpret_cast<const char*>(data.start), data.length);
  if (parser_->upgrade || HTTP_PARSER_ERRNO(parser_.get()) != HPE_OK || parsed != data.length) {
    // A header block that failed before its end left whatever headers the boundaries of the
    // reads let through: none of them are kept.
    if (request_ && status_ == 0) request_->response_headers.clear();
    end_request(bad_response, true);
    shutdown();
  }
}

void http_connection::on_data(tool::bytes data) {
  // Only on_closed ends the stream: for http-parser, no bytes would mean the end.
  if (data.empty()) return;
  note_activity();
  if (!request_) {
    shutdown();  // bytes on an idle connection
    return;
  }
  feed(data);
}

// The end of the stream completes a body that runs until it; a request still waiting then
// got a cut response, or none.
void http_connection::on_closed() {
  if (!request_) return;
  feed(tool::bytes());
  end_request(bad_response, true);
}

}  // namespace http
