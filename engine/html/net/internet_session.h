// The system loader's WinINet internet handles: one shared by every request, opened on first
// use and closed at exit; and one of its own for a request that names a proxy, so that no
// request ever goes through another's proxy.
#pragma once

#include <cstddef>
#include <cstdint>

#include "html/net/response_limit.h"
#include "tool/text/slice.h"
#include "windows.h"
#include "wininet.h"

namespace http {

// Engine options 2, 3 and 15 as the system loader reads them.
struct system_loader_options {
  DWORD connect_timeout_ms = 10000;
  // On an unknown certificate authority: 1 asks the user, 2 accepts, anything else fails.
  int unknown_ca_policy = 1;
  size_t response_limit = default_response_limit;
};

// The shared handle (no proxy of its own), opened when first asked for; null when it could
// not be opened. Its time-out is that of the options it was first opened with.
HINTERNET shared_internet_handle(const system_loader_options& options);
// A new handle going through the proxy for http and https alike; the caller closes it.
HINTERNET open_proxy_internet_handle(const system_loader_options& options, tool::chars host, int port);
// At exit.
void close_shared_internet_handle();

}  // namespace http
