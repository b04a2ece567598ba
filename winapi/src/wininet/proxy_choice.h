// Which proxy a request goes through: none, those of the environment (http_proxy,
// https_proxy, no_proxy, as the usual tools read them), or a WinINet proxy list with its
// bypass list ("http=http://host:port;https=host:port", "<local>;*.example.com").
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace winapi::wininet {

class proxy_choice {
public:
  static proxy_choice direct() { return {}; }
  static proxy_choice from_environment();
  // False when an entry of the proxy list is not a host with an optional port.
  bool set_lists(std::string_view proxies, std::string_view bypass);

  // The proxy's URL for a request to host; empty to go direct.
  std::string proxy_for(bool secure, std::string_view host) const;

private:
  bool bypasses(std::string_view host) const;

  std::string http_, https_;
  std::vector<std::string> bypass_;  // lower case
  bool bypass_local_ = false;        // "<local>": names without a dot
  bool glob_patterns_ = false;       // WinINet's patterns; else no_proxy's domain suffixes
};

}  // namespace winapi::wininet
