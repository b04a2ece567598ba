// The event-loop library's pipe calls with their Windows meaning, routed here by the linker
// (--wrap): a pipe is bound and connected by its name "\\.\pipe\NAME", which becomes a socket in
// the user's private pipe folder; both ends check that the other runs as this user; a bound
// pipe's sockname and a connection's peername are the pipe's name, a connection's sockname is
// empty, and a server has no peer (UV_ENOTCONN), as libuv answers on Windows. Names that are no
// pipe names are refused (UV_EINVAL): no other socket is reached through a pipe.
#include <sys/socket.h>
#include <uv.h>

#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

#include "pipes/peer_user.h"
#include "pipes/pipe_ends.h"
#include "pipes/pipe_names.h"
#include "pipes/server_lock.h"

extern "C" {
int __real_uv_pipe_bind(uv_pipe_t* handle, const char* name);
void __real_uv_pipe_connect(uv_connect_t* req, uv_pipe_t* handle, const char* name, uv_connect_cb cb);
int __real_uv_accept(uv_stream_t* server, uv_stream_t* client);
}

namespace {

using winapi::pipes::pipe_end;

struct pipe_connect {
  uv_connect_cb cb;
  std::string name;
  int failure;  // found before connecting
};

struct pipe_connects {
  std::mutex lock;
  std::unordered_map<uv_connect_t*, pipe_connect> pending;
};

pipe_connects& pending_pipe_connects() {
  static auto* connects = new pipe_connects;
  return *connects;
}

// A failure found before connecting still reaches the callback on a later turn of the loop, as
// libuv's own do: the socket connects to a path that cannot be a socket's, and its failure is
// reported as the one found.
constexpr char unreachable_socket[] = "/dev/null/";

int socket_of(const uv_handle_t* handle) {
  uv_os_fd_t fd = -1;
  return uv_fileno(handle, &fd) == 0 ? fd : -1;
}

// The name into the caller's buffer as libuv answers names: UV_ENOBUFS with the size needed when
// it does not fit with its zero, else its length.
int answer_name(const std::string& name, char* buffer, size_t* size) {
  if (name.size() >= *size) {
    *size = name.size() + 1;
    return UV_ENOBUFS;
  }
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  *size = name.size();
  return 0;
}

// A connection to another user's program is cut off at once: it reads end of file and writes
// nothing.
bool refuse_foreign_peer(int socket) {
  if (winapi::pipes::peer_is_our_user(socket)) return false;
  shutdown(socket, SHUT_RDWR);
  return true;
}

void pipe_connected(uv_connect_t* req, int status) {
  pipe_connect c;
  {
    pipe_connects& all = pending_pipe_connects();
    std::lock_guard<std::mutex> guard(all.lock);
    auto found = all.pending.find(req);
    c = std::move(found->second);
    all.pending.erase(found);
  }
  if (status == 0 && c.failure == 0) {
    int socket = socket_of(reinterpret_cast<uv_handle_t*>(req->handle));
    if (refuse_foreign_peer(socket))
      status = UV_EACCES;
    else
      winapi::pipes::remember_end(req->handle, pipe_end{c.name, {}, -1, false});
  } else if (c.failure != 0 && status != UV_ECANCELED) {
    status = c.failure;
  }
  c.cb(req, status);
}

}  // namespace

extern "C" int __wrap_uv_pipe_bind(uv_pipe_t* handle, const char* name) {
  if (socket_of(reinterpret_cast<uv_handle_t*>(handle)) >= 0) return UV_EINVAL;  // bound or connected already
  std::string path;
  if (int failure = winapi::pipes::socket_path_of(name, path)) return failure;
  int lock = -1;
  if (int failure = winapi::pipes::lock_server_name(path, lock)) return failure;
  if (int failure = __real_uv_pipe_bind(handle, path.c_str())) {
    winapi::pipes::unlock_server_name(path, lock);
    return failure;
  }
  winapi::pipes::remember_end(handle, pipe_end{name, path, lock, true});
  return 0;
}

extern "C" void __wrap_uv_pipe_connect(uv_connect_t* req, uv_pipe_t* handle, const char* name, uv_connect_cb cb) {
  std::string path;
  int failure = winapi::pipes::socket_path_of(name, path);
  {
    pipe_connects& all = pending_pipe_connects();
    std::lock_guard<std::mutex> guard(all.lock);
    all.pending[req] = pipe_connect{cb, name, failure};
  }
  __real_uv_pipe_connect(req, handle, failure ? unreachable_socket : path.c_str(), pipe_connected);
}

extern "C" int __wrap_uv_pipe_getsockname(const uv_pipe_t* handle, char* buffer, size_t* size) {
  pipe_end end;
  if (winapi::pipes::find_end(handle, end)) return answer_name(end.server ? end.name : std::string(), buffer, size);
  return socket_of(reinterpret_cast<const uv_handle_t*>(handle)) >= 0 ? answer_name({}, buffer, size) : UV_EBADF;
}

extern "C" int __wrap_uv_pipe_getpeername(const uv_pipe_t* handle, char* buffer, size_t* size) {
  pipe_end end;
  if (winapi::pipes::find_end(handle, end)) return end.server ? UV_ENOTCONN : answer_name(end.name, buffer, size);
  return socket_of(reinterpret_cast<const uv_handle_t*>(handle)) >= 0 ? answer_name({}, buffer, size) : UV_EBADF;
}

extern "C" int __wrap_uv_accept(uv_stream_t* server, uv_stream_t* client) {
  int accepted = __real_uv_accept(server, client);
  pipe_end end;
  if (accepted != 0 || server->type != UV_NAMED_PIPE || !winapi::pipes::find_end(server, end)) return accepted;
  if (refuse_foreign_peer(socket_of(reinterpret_cast<uv_handle_t*>(client)))) return UV_EACCES;
  winapi::pipes::remember_end(client, pipe_end{end.name, {}, -1, false});
  return 0;
}
