// The connection's lifecycle: connect (resolve, TCP connect or TLS handshake), the move to
// connected, and close. Every failure goes to on_error and then close.
#include "tool/async/pipe_connection.h"

#include <cstdio>

#include "external/uv-tls/tls_stream.h"
#include "tool/async/pipe_io.h"
#include "tool/text/string.h"

namespace tool::async {

pipe_connection::pipe_connection(dispatch* dispatcher) : entity(dispatcher), io_(new io{}) {
  io_->tcp.data = this;
  io_->write_request.data = this;
}

pipe_connection::~pipe_connection() = default;

bool pipe_connection::fail(int code) {
  on_error(code);
  close();
  return false;
}

bool pipe_connection::connect(chars host, int port, bool use_tls) {
  if (state_ != idle) return false;  // a connection is opened once
  // A new connection counts as finished and may have been reaped before it was connected.
  enlist();
  kind_ = use_tls ? tls : tcp;
  if (host.index_of('\0') >= 0) return fail(UV_EINVAL);
  string host_text(host);
  char service[16];
  std::snprintf(service, sizeof service, "%d", port);
  return use_tls ? connect_tls(host_text.c_str(), service) : connect_tcp(host_text.c_str(), service);
}

bool pipe_connection::connect_tcp(const char* host, const char* port) {
  state_ = resolving;
  uv_loop_t* l = loop();
  if (!l) return fail(UV_EINVAL);
  int r = uv_tcp_init_ex(l, &io_->tcp, AF_UNSPEC);
  if (r < 0) return fail(r);
  io_->tcp_open = true;
  return resolve(l, host, port);
}

// TLS counts as connecting from the start; the host name is checked and set before the name
// is resolved, so that a name TLS refuses fails at once.
bool pipe_connection::connect_tls(const char* host, const char* port) {
  state_ = connecting;
  uv_loop_t* l = loop();
  if (!l) return fail(UV_EINVAL);
  tls_.reset(new tls_stream());
  int r = tls_->init(l, this);
  if (r < 0) return fail(r);
  r = tls_->prepare(host);
  if (r < 0) return fail(r);
  return resolve(l, host, port);
}

// The name is resolved on the loop's thread pool, never on the loop's own thread.
bool pipe_connection::resolve(uv_loop_t* l, const char* host, const char* port) {
  // The resolution holds a reference: its answer may come after close, even after the
  // owner has let go, and must then find the connection still there.
  add_ref();
  io_->request.resolve.data = this;
  int r = uv_getaddrinfo(l, &io_->request.resolve, &io::resolved, host, port, nullptr);
  if (r < 0) {
    release();
    return fail(r);
  }
  io_->resolve_pending = true;
  return true;
}

void pipe_connection::io::resolved(uv_getaddrinfo_t* request, int status, addrinfo* list) {
  pipe_connection* c = owner(request->data);
  handle<pipe_connection> hold(c);
  c->release();  // the resolution's own reference, now held by `hold`
  c->io_->resolve_pending = false;
  if (c->state_ == closing || c->state_ == closed) {
    uv_freeaddrinfo(list);
    return;
  }
  if (status < 0) {
    uv_freeaddrinfo(list);
    c->fail(status);
    return;
  }
  if (!list) {
    c->close();
    return;
  }
  int r;
  if (c->kind_ == tls) {
    r = c->tls_->connect(list->ai_addr, &io::tls_handshaken);
  } else {
    c->io_->request.connect.data = c;
    r = uv_tcp_connect(&c->io_->request.connect, &c->io_->tcp, list->ai_addr, &io::tcp_connected);
  }
  uv_freeaddrinfo(list);
  if (r < 0) {
    c->fail(r);
    return;
  }
  c->state_ = connecting;
}

void pipe_connection::io::tcp_connected(uv_connect_t* request, int status) { owner(request->data)->finish_connect(status); }

void pipe_connection::io::tls_handshaken(void* user, int status) { owner(user)->finish_connect(status); }

void pipe_connection::finish_connect(int status) {
  if (state_ != connecting) return;  // closed meanwhile
  if (status < 0) {
    fail(status);
    return;
  }
  state_ = connected;
  if (kind_ == tls) {
    tls_->set_read_callback(&io::tls_read);
  } else if (int r = uv_read_start(reinterpret_cast<uv_stream_t*>(&io_->tcp), &io::allocate, &io::read); r < 0) {
    fail(r);
    return;
  }
  on_connected();
}

int pipe_connection::close() {
  if (state_ == idle || state_ == closing) return 0;
  if (state_ == closed) return 1;
  state_ = closing;
  if (kind_ == tls && tls_)
    tls_->close(&io::tls_closed);
  else if (io_->tcp_open)
    uv_close(reinterpret_cast<uv_handle_t*>(&io_->tcp), &io::handle_closed);
  else
    finish_close();
  return io_->resolve_pending ? uv_cancel(reinterpret_cast<uv_req_t*>(&io_->request.resolve)) : 0;
}

void pipe_connection::io::handle_closed(uv_handle_t* h) {
  pipe_connection* c = owner(h->data);
  c->io_->tcp_open = false;
  c->finish_close();
}

void pipe_connection::io::tls_closed(void* user) { owner(user)->finish_close(); }

void pipe_connection::finish_close() {
  handle<pipe_connection> hold(this);
  on_closed();
  state_ = closed;
}

const void* pipe_connection::get_type_id() const { return resource_x<pipe_connection>::type_id(); }

bool pipe_connection::is_of_type(const void* id) const {
  return id == pipe_connection::get_type_id() || entity::is_of_type(id);
}

}  // namespace tool::async
