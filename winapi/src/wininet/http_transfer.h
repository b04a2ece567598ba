// One request's exchange with its server: an easy handle in a multi handle of its own, which
// the calling thread drives while it waits, first for the final response's headers, then for
// body bytes as the caller reads them. Body bytes wait in a bounded buffer; when it is full
// the transfer pauses until the caller has read. A close from another thread wakes the wait,
// which then ends with ERROR_INTERNET_OPERATION_CANCELLED.
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <string>
#include <vector>

#include "windef.h"
#include "wininet/certificate_checks.h"
#include "wininet/curl_context.h"
#include "wininet/internet_handles.h"
#include "wininet/response_headers.h"

namespace winapi::wininet {

struct transfer_spec {
  std::string url;  // absolute, http or https, already checked
  std::string verb;
  bool http10 = false;
  std::string agent, referrer;
  std::vector<std::string> headers;  // "Name: value" lines
  bool send_body = false;
  std::string body;
  std::string user_name, password;  // basic credentials, sent when the user name is not empty
  std::string proxy;                // empty: direct
  DWORD connect_timeout_ms = 0;
  bool decoding = false;
  bool ignore_unknown_ca = false;
  std::string origin;  // scheme, host, port and proxy: which pooled slot fits
};

class http_transfer {
public:
  // WinINet's default receive time-out: this long without a byte while a call waits fails it.
  static constexpr int64_t receive_timeout_ms = 30000;
  static constexpr size_t pause_at = 256 * 1024;  // buffered body bytes

  // owner's closing cancels the waits.
  http_transfer(transfer_spec spec, const internet_object& owner);
  ~http_transfer();
  http_transfer(const http_transfer&) = delete;
  http_transfer& operator=(const http_transfer&) = delete;

  // Starts the request and waits for the final response's headers. ERROR_SUCCESS or a
  // WinINet error.
  DWORD send();
  // Up to size body bytes; got is 0 at the end of the body. ERROR_SUCCESS or a WinINet error.
  DWORD read(void* buffer, DWORD size, DWORD& got);
  // Ends the current wait; from any thread.
  void wake();
  // How many calls of the process wait on the network right now (for tests).
  static int waiting_calls();

  const response_headers& headers() const { return headers_; }
  const transfer_spec& spec() const { return spec_; }

private:
  struct callbacks;
  friend struct callbacks;

  bool configure();
  template <class Goal>
  DWORD wait(Goal reached);
  void collect_finished();
  void touch();
  bool receive_timed_out() const;
  size_t buffered() const { return body_.size() - taken_; }
  DWORD fail(DWORD error);

  transfer_spec spec_;
  const internet_object& owner_;
  curl_slot slot_;
  curl_slist* header_list_ = nullptr;
  certificate_check check_;
  bool added_ = false;
  bool connected_ = false;
  bool paused_ = false;
  bool finished_ = false;
  CURLcode result_ = CURLE_OK;
  DWORD error_ = 0;  // a failure that ends the transfer for every later call
  bool headers_too_large_ = false;
  int64_t last_activity_ns_ = 0;
  curl_off_t uploaded_ = 0;
  response_headers headers_;
  std::string body_;
  size_t taken_ = 0;  // bytes of body_ already read
};

}  // namespace winapi::wininet
