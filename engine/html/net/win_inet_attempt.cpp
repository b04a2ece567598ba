// One attempt of the system loader: connect, open and send the request (asking about an
// unknown certificate authority as engine option 3 says), then follow a redirect or read
// the response: its status, content type, length, headers and body.
#include <cstdlib>
#include <cstring>

#include "html/net/http_text.h"
#include "html/net/raw_headers.h"
#include "html/net/win_inet_task.h"
#include "html/view/view.h"
#include "winuser.h"

namespace html {

namespace {

// A text answer of HttpQueryInfoA into a buffer of the size given; empty when missing.
tool::string query_info_text(HINTERNET request_handle, DWORD level, DWORD size) {
  // WinINet takes the buffer size in length and gives back the length of the text. An answer too
  // long for the buffer comes back empty, just like a missing one.
  tool::array<char> buffer(size);
  DWORD length = size;
  if (!HttpQueryInfoA(request_handle, level, buffer.data(), &length, nullptr)) return tool::string();
  return tool::string(buffer.data(), length);
}

// The raw header block, the buffer grown once to the size WinINet asks for.
tool::string query_raw_headers(HINTERNET request_handle) {
  // A block that fits in 1024 bytes takes one query. Otherwise the failed query leaves the needed
  // size in length and the second pass uses it; any other error ends with an empty string.
  DWORD size = 1024;
  for (int attempt = 0; attempt < 2; ++attempt) {
    tool::array<char> buffer(size);
    DWORD length = size;
    if (HttpQueryInfoA(request_handle, HTTP_QUERY_RAW_HEADERS_CRLF, buffer.data(), &length, nullptr))
      return tool::string(buffer.data(), length);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
    size = length;
  }
  return tool::string();
}

DWORD attempt_flags(const request& r, const tool::url& target) {
  // WinINet must not follow redirects itself: follow_redirect counts them, checks the scheme and
  // drops credentials between origins.
  DWORD flags = INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_NO_AUTO_REDIRECT;
  if (r.method == "POST") flags |= INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_FORMS_SUBMIT;
  if (target.scheme == "https") flags |= INTERNET_FLAG_SECURE;
  if (r.no_cache == 1) flags |= INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE;
  return flags;
}

const char* null_when_empty(const tool::string& s) { return s.is_empty() ? nullptr : s.c_str(); }

// Other 3xx statuses, 307 and 308 among them, are read as ordinary responses.
bool is_followed_status(int status) { return status == 301 || status == 302 || status == 303; }

// A request made without a view is wanted by whoever holds it.
bool attempt_is_wanted(const request& r) { return !r.notify_view.get_proxy() || r.notify_view; }

}  // namespace

// One round of connect, send and answer. Returning redirected means that follow_redirect has
// rewritten the request's URL and run() should call again; done means that there is nothing more
// to try.
task::attempt_result task::attempt(HINTERNET internet) {
  request& r = *request_;
  tool::url target = r.parse_target_url();
  if (target.host.is_empty()) {
    end(0, true);
    return attempt_result::done;
  }
  DWORD flags = attempt_flags(r, target);
  HINTERNET connection = InternetConnectA(internet, target.host.c_str(), INTERNET_PORT(target.port), null_when_empty(target.user),
                                          null_when_empty(target.password), INTERNET_SERVICE_HTTP, flags, 0);
  // Read at once, because adopt_connection may close another handle and so change the last error.
  DWORD error = GetLastError();
  // False means the task was stopped: the handle is closed already and the request is left alone.
  // A null handle passes through here too and is reported just below.
  if (!adopt_connection(connection)) return attempt_result::done;
  if (!connection) {
    end(int32_t(error), true);
    return attempt_result::done;
  }
  const char* accept[] = {"*/*", nullptr};
  HINTERNET request_handle = HttpOpenRequestA(connection, r.method.c_str(), http::request_line_target(target).c_str(), "HTTP/1.0", "",
                                              accept, flags, 0);
  if (!request_handle) {
    end(int32_t(GetLastError()), true);
    return attempt_result::done;
  }
  tool::string headers;
  if (!r.compose_headers(headers)) {
    InternetCloseHandle(request_handle);  // the request failed on its header: nothing is sent
    return attempt_result::done;
  }
  attempt_result result = attempt_result::done;
  if (!send_with_ca_policy(request_handle, headers)) {
    // The error is read before the request handle is closed below, as closing could replace it.
    end(int32_t(GetLastError()), true);
  } else {
    tool::string status_text = query_info_text(request_handle, HTTP_QUERY_STATUS_CODE, 128);
    // A response without a status code counts as 404.
    int status = status_text.is_empty() ? 404 : std::atoi(status_text.c_str());
    if (is_followed_status(status) && follow_redirect(request_handle, status))
      result = attempt_result::redirected;
    else
      read_response(request_handle, status);
  }
  InternetCloseHandle(request_handle);
  return result;
}

// Sends once, and a second time only when the certificate authority was unknown and the policy
// lets it pass: 1 asks the user, 2 ignores the error, anything else refuses. On false the caller
// takes the reason from GetLastError.
bool task::send_with_ca_policy(HINTERNET request_handle, const tool::string& headers) {
  request& r = *request_;
  auto send = [&] {
    return HttpSendRequestA(request_handle, headers.c_str(), DWORD(headers.length()), r.data.is_empty() ? nullptr : r.data.data(),
                            DWORD(r.data.length()));
  };
  if (send()) return true;
  if (GetLastError() != ERROR_INTERNET_INVALID_CA) return false;
  if (options_.unknown_ca_policy == 1) {
    DWORD answer = InternetErrorDlg(GetDesktopWindow(), request_handle, ERROR_INTERNET_INVALID_CA,
                                    FLAGS_ERROR_UI_FILTER_FOR_ERRORS | FLAGS_ERROR_UI_FLAGS_CHANGE_OPTIONS | FLAGS_ERROR_UI_FLAGS_GENERATE_DATA,
                                    nullptr);
    if (answer == ERROR_CANCELLED) {
      // The dialog may have changed the last error, so the certificate error is put back for the
      // caller to report.
      SetLastError(ERROR_INTERNET_INVALID_CA);
      return false;
    }
  } else if (options_.unknown_ca_policy == 2) {
    DWORD security = 0, length = sizeof security;
    InternetQueryOptionA(request_handle, INTERNET_OPTION_SECURITY_FLAGS, &security, &length);
    // Added to the flags read from the handle, so that the others stay set. It applies to this
    // request handle alone.
    security |= SECURITY_FLAG_IGNORE_UNKNOWN_CA;
    InternetSetOptionA(request_handle, INTERNET_OPTION_SECURITY_FLAGS, &security, sizeof security);
  } else {
    SetLastError(ERROR_INTERNET_INVALID_CA);
    return false;
  }
  return send();
}

// A location that is missing, empty or not http or https, or one redirect too many: the
// response is taken as it is.
bool task::follow_redirect(HINTERNET request_handle, int status) {
  request& r = *request_;
  // The count runs from 0, so five redirects are followed and the sixth is read as a plain
  // response.
  if (r.redirect_count >= max_redirects) return false;
  tool::string location = query_info_text(request_handle, HTTP_QUERY_LOCATION, 1024);
  if (location.is_empty()) return false;
  tool::url current = r.parse_target_url();
  // Combined with the current URL, so a relative location works as well.
  tool::url next(tool::url::combine(current.compose(), location));
  if (next.scheme != "http" && next.scheme != "https") return false;
  // Scheme, host and port all have to match: going from https to http on one host is already
  // another origin, and loses the user, password, Authorization and Cookie.
  bool same_origin = next.scheme == current.scheme && next.host == current.host && next.port == current.port;
  if (!same_origin) {
    next.user.clear();
    next.password.clear();
  }
  return r.update_while_pending([&] {
    if (!same_origin) {
      r.request_headers.remove("Authorization");
      r.request_headers.remove("Cookie");
    }
    // A 303 asks for the result with GET, so the body and the headers describing it go together.
    // After 301 and 302 the method and body are kept, and a POST is sent again.
    if (status == 303 && r.method != "HEAD") {
      r.method = "GET";
      r.parameters.clear();
      r.data.clear();
      r.request_headers.remove("Content-Type");
      r.request_headers.remove("Content-Length");
    }
    r.real_url = next.compose();
    ++r.redirect_count;
  });
}

void task::read_response(HINTERNET request_handle, int status) {
  request& r = *request_;
  tool::string type = query_info_text(request_handle, HTTP_QUERY_CONTENT_TYPE, 1024);
  tool::string length_text = query_info_text(request_handle, HTTP_QUERY_CONTENT_LENGTH, 1024);
  unsigned long long length = length_text.is_empty() ? 0 : std::strtoull(length_text.c_str(), nullptr, 10);
  tool::string raw = query_raw_headers(request_handle);
  // Set inside the update and acted on after it; 0 means that the response is taken.
  int32_t refused = 0;
  bool pending = r.update_while_pending([&] {
    if (!type.is_empty() && !r.accept_content_type(type)) {
      refused = status;  // the kind refuses it: a failure that keeps the status
      return;
    }
    // Refuses on the declared length before any body is read. The loop below checks again, since
    // the header may be missing or the body may grow when decoded.
    if (length > options_.response_limit) {
      refused = ERROR_FILE_TOO_LARGE;
      return;
    }
    // The field is 32 bits wide: a declared 3,000,000,000 bytes becomes not_set, and nothing is
    // reserved for it.
    if (!length_text.is_empty()) r.expected_length = length > INT32_MAX ? request::not_set : int32_t(length);
    http::split_raw_headers(raw, r.response_headers);
    // The body sent makes way for the response's.
    r.data.clear();
    if (r.expected_length > 0) r.data.reserve(size_t(r.expected_length));
  });
  // Not pending: the request belongs to whoever completed it.
  if (!pending) return;
  if (refused) {
    end(refused, true);
    return;
  }
  uint8_t block[read_size];
  for (;;) {
    // Asked before each block, so a download whose view has gone stops after at most one more
    // read. It ends as failed but carries the HTTP status.
    if (!attempt_is_wanted(r)) {
      end(status, true);
      return;
    }
    DWORD got = 0;
    if (!InternetReadFile(request_handle, block, read_size, &got)) {
      end(int32_t(GetLastError()), true);
      return;
    }
    // A successful read of zero bytes is how WinINet marks the end of the body.
    if (!got) break;
    // Checked before the block is appended, so a body over the limit is never stored whole.
    if (r.data.length() + got > options_.response_limit) {
      end(ERROR_FILE_TOO_LARGE, true);
      return;
    }
    r.append_data(tool::bytes(block, got));
  }
  r.append_data(tool::bytes());
  end(status, false);
}

}  // namespace html
