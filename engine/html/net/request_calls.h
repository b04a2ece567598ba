// What the network loaders do to the request they carry: the URL to send, the default headers
// and the header block, arriving bytes, and the three ways of ending (a response, a response
// already decoded by the transport, a failure). Both loaders go through these and nothing else.
#pragma once

#include <cstddef>
#include <cstdint>

#include "html/markup/request.h"
#include "winerror.h"
#include "wininet.h"
#include "tool/text/slice.h"
#include "tool/url/url.h"

namespace http {

// The largest response body taken, and the code a larger one fails with.
constexpr size_t default_response_limit = size_t(128) << 20;
constexpr int32_t response_too_large = ERROR_FILE_TOO_LARGE;

// The effective URL with the parameters of a GET in its query.
tool::url request_target(const html::request& r);
// Adds the default headers and moves the parameters of a non-GET without body into the body.
void prepare_for_send(html::request& r);
// The request headers in their order, one "name: value\r\n" line each, into out. A header
// that would break the block (a name that is not a token; CR, LF or NUL) fails the request
// with ERROR_HTTP_INVALID_HEADER and the answer is false: nothing is sent.
bool compose_headers(html::request& r, tool::string& out);
// Stores the response's content type (and its charset) and tells whether the request's kind
// takes it.
bool accept_content_type(html::request& r, tool::chars type);
// The engine's user agent text.
tool::string user_agent();
// Removes a request header (names compare without regard to ASCII case).
void remove_request_header(html::request& r, tool::chars name);
// Arrived response bytes.
void append_data(html::request& r, tool::bytes data);
// A response: the status, ok for 2xx.
void finish(html::request& r, int32_t status);
// A response whose body the transport has decoded already: its Content-Encoding header stays
// but names nothing left to undo.
void finish_decoded(html::request& r, int32_t status);
// A failure: the status or error code, never ok.
void fail(html::request& r, int32_t code);
// True while someone still wants the data.
bool is_wanted(const html::request& r);

}  // namespace http
