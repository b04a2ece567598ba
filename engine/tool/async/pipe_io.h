// The libuv side of a pipe connection: its plain TCP handle, its requests and the callbacks
// that lead back to the connection. Shared by the connection's source files only.
#pragma once

#include <uv.h>

#include "tool/async/pipe_connection.h"

namespace tool::async {

struct pipe_connection::io {
  uv_tcp_t tcp;
  bool tcp_open = false;
  bool resolve_pending = false;
  union {
    uv_getaddrinfo_t resolve;  // the name resolution, then
    uv_connect_t connect;      // the TCP connect
  } request;
  uv_write_t write_request;

  static pipe_connection* owner(void* data) { return static_cast<pipe_connection*>(data); }

  static void resolved(uv_getaddrinfo_t* request, int status, addrinfo* list);
  static void tcp_connected(uv_connect_t* request, int status);
  static void allocate(uv_handle_t* h, size_t suggested, uv_buf_t* buffer);
  static void read(uv_stream_t* s, ssize_t count, const uv_buf_t* buffer);
  static void write_done(uv_write_t* request, int status);
  static void handle_closed(uv_handle_t* h);

  static void tls_handshaken(void* user, int status);
  static void tls_read(void* user, long count, const uint8_t* data);
  static void tls_closed(void* user);
};

}  // namespace tool::async
