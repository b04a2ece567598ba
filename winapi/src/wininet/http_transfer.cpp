// Setting up the easy handle and driving its multi handle until what the caller waits for
// is there: the curl_multi_perform / curl_multi_poll loop, with the receive time-out measured
// on the layer's clock and the owner's close checked at every turn.
#include "wininet/http_transfer.h"

#include <algorithm>
#include <cstring>

#include "kernel/monotonic_clock.h"
#include "wininet/curl_calls.h"
#include "winerror.h"
#include "wininet.h"
#include "wininet/transfer_errors.h"

namespace winapi::wininet {

namespace {

// A wait wakes at least this often to look at the clock (which tests may move by hand).
constexpr int poll_ms = 50;
constexpr long receive_buffer = 64 * 1024;

std::atomic<int> transfer_waits{0};

// Counts a call as waiting from the start of its wait to its end.
struct transfer_wait_count {
  transfer_wait_count() { transfer_waits.fetch_add(1); }
  ~transfer_wait_count() { transfer_waits.fetch_sub(1); }
};

}  // namespace

struct http_transfer::callbacks {
  static size_t header(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<http_transfer*>(user);
    size_t length = size * count;
    t->touch();
    if (!t->headers_.add(std::string_view(data, length))) {
      t->headers_too_large_ = true;
      return 0;  // ends the transfer
    }
    return length;
  }

  static size_t body(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<http_transfer*>(user);
    if (t->buffered() >= pause_at) {
      t->paused_ = true;
      return CURL_WRITEFUNC_PAUSE;  // libcurl keeps these bytes and offers them again
    }
    size_t length = size * count;
    t->body_.append(data, length);
    t->touch();
    return length;
  }

  static int connected(void* user, char*, char*, int, int) {
    auto* t = static_cast<http_transfer*>(user);
    t->connected_ = true;
    t->touch();
    return CURL_PREREQFUNC_OK;
  }

  // Upload progress counts as activity: a large body may take longer than the time-out.
  static int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
    auto* t = static_cast<http_transfer*>(user);
    if (uploaded != t->uploaded_) {
      t->uploaded_ = uploaded;
      t->touch();
    }
    return 0;
  }
};

http_transfer::http_transfer(transfer_spec spec, const internet_object& owner)
    : spec_(std::move(spec)), owner_(owner), slot_(take_curl_slot(spec_.origin)) {
  check_.ignore_unknown_ca = spec_.ignore_unknown_ca;
}

http_transfer::~http_transfer() {
  if (!slot_.easy) return;  // libcurl failed, or could not be loaded: nothing was made
  if (added_) curl_multi_remove_handle(slot_.multi, slot_.easy);
  curl_slist_free_all(header_list_);
  // A transfer that completed left its connection idle in the slot's multi handle.
  bool reusable = finished_ && result_ == CURLE_OK && !spec_.ignore_unknown_ca;
  give_back_curl_slot(slot_, reusable ? spec_.origin : std::string());
}

bool http_transfer::configure() {
  CURL* e = slot_.easy;
  curl_easy_setopt(e, CURLOPT_URL, spec_.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);  // redirects are WinINet's decision, above
  curl_easy_setopt(e, CURLOPT_PATH_AS_IS, 1L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_BUFFERSIZE, receive_buffer);
  curl_easy_setopt(e, CURLOPT_HTTP_VERSION, spec_.http10 ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1);
  if (!spec_.agent.empty()) curl_easy_setopt(e, CURLOPT_USERAGENT, spec_.agent.c_str());
  if (!spec_.referrer.empty()) curl_easy_setopt(e, CURLOPT_REFERER, spec_.referrer.c_str());
  for (const std::string& line : spec_.headers) {
    curl_slist* longer = curl_slist_append(header_list_, line.c_str());
    if (!longer) return false;
    header_list_ = longer;
  }
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, header_list_);

  if (spec_.verb == "HEAD") {
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  } else if (spec_.send_body) {
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(spec_.body.size()));
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, spec_.body.data());
    if (spec_.verb != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, spec_.verb.c_str());
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &callbacks::progress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  } else if (spec_.verb != "GET") {
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, spec_.verb.c_str());
  }
  if (!spec_.user_name.empty()) {
    curl_easy_setopt(e, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
    curl_easy_setopt(e, CURLOPT_USERNAME, spec_.user_name.c_str());
    curl_easy_setopt(e, CURLOPT_PASSWORD, spec_.password.c_str());
  }
  // The choice is made above: "" keeps the environment's proxy and no_proxy out.
  curl_easy_setopt(e, CURLOPT_PROXY, spec_.proxy.c_str());
  curl_easy_setopt(e, CURLOPT_NOPROXY, "");
  curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(spec_.connect_timeout_ms));
  if (spec_.decoding) curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
  curl_easy_setopt(e, CURLOPT_COOKIEFILE, "");  // the shared cookie store, in memory only
  set_certificate_options(e, &check_);

  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &callbacks::header);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &callbacks::body);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, &callbacks::connected);
  curl_easy_setopt(e, CURLOPT_PREREQDATA, this);
  return true;
}

DWORD http_transfer::fail(DWORD error) {
  if (!error_) error_ = error;
  if (added_) {
    curl_multi_remove_handle(slot_.multi, slot_.easy);  // stops the exchange; the connection goes
    added_ = false;
  }
  return error_;
}

DWORD http_transfer::send() {
  if (!slot_.easy || !configure()) return fail(ERROR_NOT_ENOUGH_MEMORY);
  if (curl_multi_add_handle(slot_.multi, slot_.easy) != CURLM_OK) return fail(ERROR_INTERNET_INTERNAL_ERROR);
  added_ = true;
  DWORD error = wait([&] { return headers_.is_complete(); });
  if (error) return error;
  if (headers_.is_complete()) return ERROR_SUCCESS;
  // Finished without a complete response.
  return fail(result_ != CURLE_OK ? wininet_error(result_, check_) : ERROR_HTTP_INVALID_SERVER_RESPONSE);
}

DWORD http_transfer::read(void* buffer, DWORD size, DWORD& got) {
  got = 0;
  if (error_) return error_;
  if (buffered() == 0 && !finished_) {
    if (DWORD error = wait([&] { return buffered() > 0; })) return error;
  }
  size_t n = std::min<size_t>(size, buffered());
  if (n) std::memcpy(buffer, body_.data() + taken_, n);
  taken_ += n;
  got = DWORD(n);
  if (taken_ == body_.size()) {
    body_.clear();
    taken_ = 0;
    if (paused_) {
      paused_ = false;
      touch();
      curl_easy_pause(slot_.easy, CURLPAUSE_CONT);  // may deliver the held bytes at once
    }
  }
  // Bytes that arrived before a failure are read first; then the failure, never an end.
  if (n == 0 && finished_ && result_ != CURLE_OK) return fail(wininet_error(result_, check_));
  return ERROR_SUCCESS;
}

void http_transfer::wake() {
  if (slot_.multi) curl_multi_wakeup(slot_.multi);
}

int http_transfer::waiting_calls() { return transfer_waits.load(); }

template <class Goal>
DWORD http_transfer::wait(Goal reached) {
  transfer_wait_count counted;
  touch();  // the time-out counts while a call waits, not while the caller was away
  for (;;) {
    int running = 0;
    if (curl_multi_perform(slot_.multi, &running) != CURLM_OK) return fail(ERROR_INTERNET_INTERNAL_ERROR);
    collect_finished();
    if (owner_.is_closed()) return fail(ERROR_INTERNET_OPERATION_CANCELLED);
    if (headers_too_large_) return fail(ERROR_HTTP_INVALID_SERVER_RESPONSE);
    if (reached() || finished_) return ERROR_SUCCESS;
    if (receive_timed_out()) return fail(ERROR_INTERNET_TIMEOUT);
    curl_multi_poll(slot_.multi, nullptr, 0, poll_ms, nullptr);
  }
}

void http_transfer::collect_finished() {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(slot_.multi, &left)) {
    if (message->msg != CURLMSG_DONE || message->easy_handle != slot_.easy) continue;
    finished_ = true;
    result_ = message->data.result;
  }
}

void http_transfer::touch() { last_activity_ns_ = monotonic_ns(); }

bool http_transfer::receive_timed_out() const {
  return connected_ && !paused_ && monotonic_ns() - last_activity_ns_ > receive_timeout_ms * 1000000;
}

}  // namespace winapi::wininet
