// Opening the loader's internet handles with the user agent, the connect time-out and HTTP
// decoding on; the shared one under a lock.
#include "html/net/internet_session.h"

#include <cstdio>
#include <mutex>

#include "html/markup/user_agent.h"

namespace http {

namespace {

// Gives out WinINet handles that open_configured has set up with the user agent, the connect
// time-out and decoding. The shared handle lives in session_handle, and session_lock covers both
// its opening and its closing. A proxy handle touches neither and belongs to its caller.
std::mutex session_lock;
HINTERNET session_handle = nullptr;

HINTERNET open_configured(DWORD access, const char* proxies, const char* bypass, DWORD timeout_ms) {
  HINTERNET h = InternetOpenA(html::user_agent().c_str(), access, proxies, bypass, 0);
  if (!h) return nullptr;
  BOOL decoding = TRUE;
  InternetSetOptionA(h, INTERNET_OPTION_CONNECT_TIMEOUT, &timeout_ms, sizeof timeout_ms);
  InternetSetOptionA(h, INTERNET_OPTION_HTTP_DECODING, &decoding, sizeof decoding);
  return h;
}

}  // namespace

HINTERNET shared_internet_handle(const system_loader_options& options) {
  std::lock_guard<std::mutex> guard(session_lock);
  // A failed open leaves the handle null, so the next call tries again.
  if (!session_handle) session_handle = open_configured(INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, options.connect_timeout_ms);
  return session_handle;
}

HINTERNET open_proxy_internet_handle(const system_loader_options& options, tool::chars host, int port) {
  // The format needs text ending in NUL, which the slice does not promise.
  tool::string h(host);
  char proxies[600];
  int n = std::snprintf(proxies, sizeof proxies, "http=http://%s:%d;https=https://%s:%d", h.c_str(), port, h.c_str(), port);
  // A cut list would name a wrong proxy, so it yields null.
  if (n < 0 || size_t(n) >= sizeof proxies) return nullptr;
  return open_configured(INTERNET_OPEN_TYPE_PROXY, proxies, "local", options.connect_timeout_ms);
}

void close_shared_internet_handle() {
  std::lock_guard<std::mutex> guard(session_lock);
  if (session_handle) InternetCloseHandle(std::exchange(session_handle, nullptr));
}

}  // namespace http
