// The libuv callbacks of a TLS context, shared by its source files.
#pragma once

#include "external/uv-tls/tls_stream.h"

namespace tool::async {

struct tls_stream::callbacks {
  static tls_stream* owner(uv_handle_t* h);
  static void connected(uv_connect_t* request, int status);
  static void allocate(uv_handle_t* h, size_t suggested, uv_buf_t* buffer);
  static void read(uv_stream_t* s, ssize_t count, const uv_buf_t* buffer);
  static void flushed(uv_write_t* request, int status);
  static void handle_closed(uv_handle_t* h);
};

}  // namespace tool::async
