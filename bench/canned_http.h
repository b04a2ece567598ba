// The canned-response HTTP server of the network benchmarks, on the loopback inside the
// benchmark program, and the libcurl easy client they measure against: "/large" answers
// 100 MiB, anything else 1 KiB, with Content-Length and kept alive.
#pragma once

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace canned_http {

constexpr int gets = 1000;
constexpr size_t small_size = 1024;
constexpr size_t large_size = size_t(100) << 20;

inline bool send_all(int fd, const char* data, size_t size) {
  while (size) {
    ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0) return false;
    data += n;
    size -= size_t(n);
  }
  return true;
}

// Accepts connections on the loopback and serves each on a thread of its own until the
// server goes.
class loopback_server {
public:
  explicit loopback_server(std::function<void(int fd)> serve) : serve_(std::move(serve)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&a), length);
    ::listen(listener_, 64);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length);
    port_ = ntohs(a.sin_port);
    accepter_ = std::thread([this] { accept_loop(); });
  }
  ~loopback_server() {
    stop_ = true;
    accepter_.join();
    std::lock_guard<std::mutex> guard(lock_);
    for (int fd : connections_) ::shutdown(fd, SHUT_RDWR);
    for (auto& t : servers_) t.join();
    ::close(listener_);
  }
  int port() const { return port_; }

private:
  void accept_loop() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, 50) != 1) continue;
      int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      int one = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      std::lock_guard<std::mutex> guard(lock_);
      connections_.push_back(fd);
      servers_.emplace_back([this, fd] {
        serve_(fd);
        ::close(fd);
      });
    }
  }

  std::function<void(int fd)> serve_;
  int listener_;
  int port_;
  std::atomic<bool> stop_{false};
  std::thread accepter_;
  std::mutex lock_;
  std::vector<int> connections_;
  std::vector<std::thread> servers_;
};

// Answers every request on a connection with the canned response.
inline void answer_canned(int fd) {
  static const std::string chunk(1 << 20, 'x');
  std::string pending;
  char block[8192];
  for (;;) {
    size_t end;
    while ((end = pending.find("\r\n\r\n")) == std::string::npos) {
      ssize_t n = ::recv(fd, block, sizeof block, 0);
      if (n <= 0) return;
      pending.append(block, size_t(n));
    }
    bool large = pending.compare(0, 11, "GET /large ") == 0;
    pending.erase(0, end + 4);
    size_t body = large ? large_size : small_size;
    std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                       std::to_string(body) + "\r\n\r\n";
    if (!large) head.append(small_size, 'x');
    if (!send_all(fd, head.data(), head.size())) return;
    for (size_t sent = large ? 0 : body; sent < body; sent += chunk.size())
      if (!send_all(fd, chunk.data(), std::min(chunk.size(), body - sent))) return;
  }
}

class canned_server : public loopback_server {
public:
  canned_server() : loopback_server(&answer_canned) {}
};

// A caller's buffer, reused: the body is counted, not kept.
inline size_t collect(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<std::string*>(user);
  size_t n = size * count;
  if (sink->size() < (1u << 20)) sink->append(data, n);
  else sink->clear();
  return n;
}

// The whole body kept, as a loader keeps it.
inline size_t keep(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

struct curl_client {
  explicit curl_client(bool keep_body = false) : easy(curl_easy_init()) {
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, keep_body ? &keep : &collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 65536L);  // the layer's receive buffer, for a like-for-like figure
  }
  ~curl_client() { curl_easy_cleanup(easy); }
  bool get(const std::string& url) {
    sink.clear();
    sink.shrink_to_fit();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    return curl_easy_perform(easy) == CURLE_OK;
  }
  CURL* easy;
  std::string sink;
};

}  // namespace canned_http
