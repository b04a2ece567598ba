// The substitute layer's WinINet against libcurl's easy interface, over the loopback to a
// canned-response server inside the benchmark: 1,000 keep-alive GETs of 1 KiB, and one body
// of 100 MiB. WinINet is driven as the system HTTP loader drives it (a connection and request
// handle per request, 4,096-byte reads). Real time: both wait on sockets.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ratio_reporter.h"
#include "wininet.h"

namespace {

constexpr int gets = 1000;
constexpr size_t small_size = 1024;
constexpr size_t large_size = size_t(100) << 20;

// Answers every request on a connection with a canned response: "/large" 100 MiB, anything
// else 1 KiB, both with Content-Length and kept alive.
class canned_server {
public:
  canned_server() : chunk_(1 << 20, 'x') {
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
  ~canned_server() {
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
      servers_.emplace_back([this, fd] { serve(fd); });
    }
  }
  bool send_all(int fd, const char* data, size_t size) {
    while (size) {
      ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
      if (n <= 0) return false;
      data += n;
      size -= size_t(n);
    }
    return true;
  }
  void serve(int fd) {
    answer(fd);
    ::close(fd);
  }
  void answer(int fd) {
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
      for (size_t sent = large ? 0 : body; sent < body; sent += chunk_.size())
        if (!send_all(fd, chunk_.data(), std::min(chunk_.size(), body - sent))) return;
    }
  }

  int listener_;
  int port_;
  std::string chunk_;
  std::atomic<bool> stop_{false};
  std::thread accepter_;
  std::mutex lock_;
  std::vector<int> connections_;
  std::vector<std::thread> servers_;
};

canned_server& server() {
  static canned_server s;
  return s;
}

// One GET the loader's way; the body's size, or 0 on failure.
size_t wininet_get(HINTERNET internet, const char* path) {
  HINTERNET c = InternetConnectA(internet, "127.0.0.1", INTERNET_PORT(server().port()), nullptr, nullptr,
                                 INTERNET_SERVICE_HTTP, 0, 0);
  LPCSTR accept[] = {"*/*", nullptr};
  HINTERNET r = HttpOpenRequestA(c, "GET", path, "HTTP/1.1", "", accept,
                                 INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_NO_AUTO_REDIRECT, 0);
  size_t total = 0;
  if (HttpSendRequestA(r, "", 0, nullptr, 0)) {
    char block[4096];
    DWORD got = 0;
    while (InternetReadFile(r, block, sizeof block, &got) && got) total += got;
  }
  InternetCloseHandle(r);
  InternetCloseHandle(c);
  return total;
}

size_t collect(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<std::string*>(user);
  size_t n = size * count;
  if (sink->size() < (1u << 20)) sink->append(data, n);  // a caller's buffer, reused
  else sink->clear();
  return n;
}

struct curl_client {
  curl_client() : easy(curl_easy_init()) {
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 65536L);  // the layer's receive buffer, for a like-for-like figure
  }
  ~curl_client() { curl_easy_cleanup(easy); }
  bool get(const std::string& url) {
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    return curl_easy_perform(easy) == CURLE_OK;
  }
  CURL* easy;
  std::string sink;
};

std::string url(const char* path) { return "http://127.0.0.1:" + std::to_string(server().port()) + path; }

void BM_wininet_keep_alive_gets(benchmark::State& state) {
  HINTERNET internet = InternetOpenA("bench", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  for (auto _ : state)
    for (int i = 0; i < gets; ++i)
      if (wininet_get(internet, "/small") != small_size) state.SkipWithError("short response");
  InternetCloseHandle(internet);
}

void BM_curl_easy_keep_alive_gets(benchmark::State& state) {
  curl_client client;
  std::string small = url("/small");
  for (auto _ : state)
    for (int i = 0; i < gets; ++i)
      if (!client.get(small)) state.SkipWithError("failed");
}

void BM_wininet_100_mib(benchmark::State& state) {
  HINTERNET internet = InternetOpenA("bench", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  for (auto _ : state)
    if (wininet_get(internet, "/large") != large_size) state.SkipWithError("short response");
  state.SetBytesProcessed(int64_t(state.iterations() * large_size));
  InternetCloseHandle(internet);
}

void BM_curl_easy_100_mib(benchmark::State& state) {
  curl_client client;
  std::string large = url("/large");
  for (auto _ : state)
    if (!client.get(large)) state.SkipWithError("failed");
  state.SetBytesProcessed(int64_t(state.iterations() * large_size));
}

BENCHMARK(BM_wininet_keep_alive_gets)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_curl_easy_keep_alive_gets)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_wininet_100_mib)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_curl_easy_100_mib)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  return run_with_ratios(argc, argv, [](cpu_times& t) {
    t.print_ratio("1,000 keep-alive GETs of 1 KiB / libcurl easy", "BM_wininet_keep_alive_gets/real_time",
                  "BM_curl_easy_keep_alive_gets/real_time");
    t.print_ratio("one 100 MiB body / libcurl easy", "BM_wininet_100_mib/real_time", "BM_curl_easy_100_mib/real_time");
  });
}
