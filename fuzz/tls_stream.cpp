// Fuzzes what a TLS connection makes of the bytes its server sends (handshake records,
// garbage, an early end of stream), through a loopback socket: whatever arrives, the
// connection ends in an error or a close, and never crashes or hangs.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

#include "tool/async/dispatch.h"
#include "tool/debug_output.h"
#include "tool/async/pipe_connection.h"

using namespace tool;
using namespace tool::async;

namespace {

class probe : public pipe_connection {
public:
  using pipe_connection::pipe_connection;

protected:
  void on_connected() override { write(bytes(reinterpret_cast<const uint8_t*>("GET"), 3)); }
};

dispatch* loop_owner = nullptr;
int listener = -1;
int port = 0;

void listen_on_loopback() {
  listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  if (::bind(listener, reinterpret_cast<sockaddr*>(&a), length) != 0 || ::listen(listener, 8) != 0) abort();
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &length);
  port = ntohs(a.sin_port);
}

void discard_input(int fd) {
  char block[4096];
  while (::recv(fd, block, sizeof block, MSG_DONTWAIT) > 0) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tool::set_debug_output(nullptr, nullptr);  // the TLS layer reports each set-up there
  loop_owner = dispatch::current();
  loop_owner->add_ref();
  listen_on_loopback();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  handle<probe> c(new probe(loop_owner));
  c->connect("localhost", port, true);
  int fd = -1;
  for (int i = 0; i < 2000 && fd < 0; ++i) {
    loop_owner->pump();
    fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK);
  }
  if (fd < 0) abort();
  for (size_t sent = 0; sent < size;) {
    ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) sent += size_t(n);
    discard_input(fd);
    loop_owner->pump();
  }
  ::shutdown(fd, SHUT_WR);
  // The stream has ended: the connection must close by itself.
  for (int i = 0; i < 20000 && c->get_state() != pipe_connection::closed; ++i) {
    discard_input(fd);
    loop_owner->pump();
  }
  ::close(fd);
  if (c->get_state() != pipe_connection::closed) abort();
  return 0;
}
