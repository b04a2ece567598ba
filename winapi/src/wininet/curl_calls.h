// The libcurl functions behind WinINet, bound by the first request: a process that only opens
// local files never loads libcurl and the TLS, name and directory libraries it pulls in.
#pragma once

#include <curl/curl.h>

#include "loader/lazy_library.h"

namespace winapi::wininet {

#define VELKO_CURL_CALLS(X)                                                                                    \
  X(curl_global_init) X(curl_free) X(curl_share_init) X(curl_share_setopt) X(curl_easy_init) X(curl_easy_cleanup) \
  X(curl_easy_setopt) X(curl_easy_pause) X(curl_multi_init) X(curl_multi_cleanup)           \
  X(curl_multi_setopt) X(curl_multi_add_handle) X(curl_multi_remove_handle) X(curl_multi_perform)               \
  X(curl_multi_poll) X(curl_multi_wakeup) X(curl_multi_info_read) X(curl_slist_append) X(curl_slist_free_all)   \
  X(curl_url) X(curl_url_cleanup) X(curl_url_set) X(curl_url_get)

VELKO_CURL_CALLS(VELKO_LAZY_POINTER)

// Binds libcurl and the TLS library's calls of the certificate checks once; false when either
// cannot be loaded, and requests then fail as when libcurl fails.
bool curl_loaded();

}  // namespace winapi::wininet
