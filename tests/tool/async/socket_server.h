// A blocking socket server on the loopback address for connection tests: it accepts one
// client on a free port and hands the socket to the test's function on a thread of its own.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace tool::async::testing {

inline bool send_all(int fd, const std::string& data) {
  for (size_t sent = 0; sent < data.size();) {
    ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += size_t(n);
  }
  return true;
}

// Up to n bytes, fewer when the peer closes or the time limit passes.
inline std::string read_exactly(int fd, size_t n) {
  std::string out;
  char block[65536];
  while (out.size() < n) {
    ssize_t got = ::recv(fd, block, std::min(sizeof block, n - out.size()), 0);
    if (got <= 0) break;
    out.append(block, size_t(got));
  }
  return out;
}

class socket_server {
public:
  static constexpr int limit_ms = 5000;

  explicit socket_server(std::function<void(int fd)> serve, bool ipv6 = false) {
    listener_ = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
    sockaddr_storage address{};
    socklen_t length;
    if (ipv6) {
      auto* a = reinterpret_cast<sockaddr_in6*>(&address);
      a->sin6_family = AF_INET6;
      a->sin6_addr = in6addr_loopback;
      length = sizeof *a;
    } else {
      auto* a = reinterpret_cast<sockaddr_in*>(&address);
      a->sin_family = AF_INET;
      a->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      length = sizeof *a;
    }
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length);
    ::listen(listener_, 4);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6*>(&address)->sin6_port
                       : reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    thread_ = std::thread([this, serve = std::move(serve)] {
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, limit_ms) != 1) return;
      int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) return;
      timeval limit{limit_ms / 1000, 0};
      ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
      accepted_ = true;
      serve(fd);
      ::close(fd);
    });
  }
  ~socket_server() {
    thread_.join();
    ::close(listener_);
  }
  socket_server(const socket_server&) = delete;
  socket_server& operator=(const socket_server&) = delete;

  int port() const { return port_; }
  bool accepted() const { return accepted_; }

private:
  int listener_;
  int port_ = 0;
  std::atomic<bool> accepted_{false};
  std::thread thread_;
};

// A loopback port with nothing listening on it.
inline int closed_port() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), length);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
  ::close(fd);
  return ntohs(a.sin_port);
}

// A loopback listener whose queue of unaccepted connections is full: a further connect to it
// waits unanswered until the client gives up.
class full_listener {
public:
  full_listener() : listener_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&a), length);
    ::listen(listener_, 0);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length);
    port_ = ntohs(a.sin_port);
    for (int& fd : fillers_) {
      fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      ::connect(fd, reinterpret_cast<sockaddr*>(&a), length);
    }
  }
  ~full_listener() {
    for (int fd : fillers_) ::close(fd);
    ::close(listener_);
  }
  full_listener(const full_listener&) = delete;
  full_listener& operator=(const full_listener&) = delete;

  int port() const { return port_; }

private:
  int listener_;
  int port_ = 0;
  int fillers_[4];
};

}  // namespace tool::async::testing
