// HttpQueryInfoA over the final response's headers: the status code, named fields (with the
// index of a repeated one) and the raw block, as text or, with HTTP_QUERY_FLAG_NUMBER, as a
// DWORD.
#include <cstring>
#include <string>

#include "winerror.h"
#include "wininet/http_transfer.h"
#include "wininet/internet_objects.h"

using namespace winapi;
using namespace winapi::wininet;

namespace {

// Answers a header query in steps: the level, stripped of its number flag, picks a text from the
// response, which is then copied out as a string or parsed into a DWORD. The request's call_lock
// is held throughout, as it is in HttpSendRequestA, so a send cannot replace the transfer
// meanwhile.
const char* field_name(DWORD level) {
  switch (level) {
    case HTTP_QUERY_CONTENT_TYPE: return "Content-Type";
    case HTTP_QUERY_CONTENT_LENGTH: return "Content-Length";
    case HTTP_QUERY_LOCATION: return "Location";
    default: return nullptr;
  }
}

bool parse_number(std::string_view text, DWORD& value) {
  // Ten digits are enough for 4294967295 and cannot overflow the 64-bit sum; 4294967296 gets past
  // this test and fails the range check below.
  if (text.empty() || text.size() > 10) return false;
  uint64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + uint64_t(c - '0');
  }
  if (n > 0xFFFFFFFFu) return false;
  value = DWORD(n);
  return true;
}

BOOL answer_number(std::string_view text, LPVOID buffer, LPDWORD length) {
  DWORD value = 0;
  // Parsed before the buffer is looked at, so a text that is no number fails this way even when
  // the caller only asks for the size.
  if (!parse_number(text, value)) return fail(ERROR_HTTP_INVALID_HEADER, FALSE);
  if (!buffer || *length < sizeof(DWORD)) {
    *length = sizeof(DWORD);
    return fail(ERROR_INSUFFICIENT_BUFFER, FALSE);
  }
  std::memcpy(buffer, &value, sizeof value);
  *length = sizeof(DWORD);
  return TRUE;
}

BOOL answer_text(std::string_view text, LPVOID buffer, LPDWORD length) {
  // The size asked for counts the terminator but the length reported on success does not: "200"
  // needs 4 bytes and reports 3.
  if (!buffer || *length < text.size() + 1) {
    *length = DWORD(text.size() + 1);
    return fail(ERROR_INSUFFICIENT_BUFFER, FALSE);
  }
  std::memcpy(buffer, text.data(), text.size());
  static_cast<char*>(buffer)[text.size()] = '\0';
  *length = DWORD(text.size());
  return TRUE;
}

}  // namespace

BOOL HttpQueryInfoA(HINTERNET request, DWORD info_level, LPVOID buffer, LPDWORD buffer_length, LPDWORD index) {
  auto r = find_handle_of<http_request>(request);
  if (!r) return FALSE;
  if (!buffer_length) return fail(ERROR_INVALID_PARAMETER, FALSE);
  std::lock_guard<std::mutex> guard(r->call_lock);
  auto t = r->transfer();
  if (!t || !t->headers().is_complete()) return fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE, FALSE);
  const response_headers& h = t->headers();
  bool as_number = (info_level & HTTP_QUERY_FLAG_NUMBER) != 0;
  DWORD level = info_level & ~DWORD(HTTP_QUERY_FLAG_NUMBER);

  // Declared out here because text may point into it until the answer is written.
  std::string status;
  std::string_view text;
  DWORD next_index = 0;
  if (level == HTTP_QUERY_STATUS_CODE) {
    status = std::to_string(h.status());
    text = status;
  } else if (level == HTTP_QUERY_RAW_HEADERS_CRLF && !as_number) {
    text = h.raw();
  } else if (const char* name = field_name(level)) {
    DWORD at = index ? *index : 0;
    if (!h.find(name, at, text)) return fail(ERROR_HTTP_HEADER_NOT_FOUND, FALSE);
    next_index = at + 1;
  } else {
    return fail(ERROR_HTTP_INVALID_QUERY_REQUEST, FALSE);
  }
  BOOL ok = as_number ? answer_number(text, buffer, buffer_length) : answer_text(text, buffer, buffer_length);
  // A failed call leaves the index alone, so a retry with a larger buffer reads the same field.
  // next_index stays 0 for the status code and the raw block, which never move it.
  if (ok && index && next_index) *index = next_index;
  return ok;
}
