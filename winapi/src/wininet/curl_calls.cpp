// Binding libcurl and the TLS library on the first request.
#include "wininet/curl_calls.h"

#include <mutex>

#include "wininet/tls_calls.h"

namespace winapi::wininet {

// Binds libcurl, then the SSL library, then the crypto library, stopping at the first that fails.
// call_once makes concurrent first callers wait for the result, and a false result is kept, so
// later calls do not try again.
bool curl_loaded() {
  static std::once_flag once;
  static bool loaded = false;
  std::call_once(once, [] {
    const loader::lazy_symbol curl_calls[] = {VELKO_CURL_CALLS(VELKO_LAZY_ENTRY)};
    const loader::lazy_symbol ssl_calls[] = {VELKO_SSL_CALLS(VELKO_LAZY_ENTRY)};
    const loader::lazy_symbol crypto_calls[] = {VELKO_CRYPTO_CALLS(VELKO_LAZY_ENTRY)};
    loaded = loader::bind_library(VELKO_CURL_LIBRARY, curl_calls, std::size(curl_calls)) &&
             loader::bind_library(VELKO_SSL_LIBRARY, ssl_calls, std::size(ssl_calls)) &&
             loader::bind_library(VELKO_CRYPTO_LIBRARY, crypto_calls, std::size(crypto_calls));
  });
  return loaded;
}

}  // namespace winapi::wininet
