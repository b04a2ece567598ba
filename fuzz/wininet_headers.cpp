// Fuzzes the substitute layer's splitting of raw response headers (WinINet's header block):
// any bytes, cut anywhere, give the same block, status and fields as when they come whole;
// every line of the block ends in CRLF, and the block stays within its bound.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "wininet/response_headers.h"

using winapi::wininet::response_headers;

namespace {

void check_same(const response_headers& whole, const response_headers& cut, bool whole_ok, bool cut_ok) {
  if (whole_ok != cut_ok || whole.raw() != cut.raw() || whole.status() != cut.status() ||
      whole.is_complete() != cut.is_complete())
    std::abort();
  for (std::string_view name : {"Content-Type", "content-length", "Location", "X", ""})
    for (size_t index = 0; index < 3; ++index) {
      std::string_view a, b;
      bool found = whole.find(name, index, a);
      if (found != cut.find(name, index, b) || a != b) std::abort();
      if (found && (a.data() < whole.raw().data() || a.data() + a.size() > whole.raw().data() + whole.raw().size()))
        std::abort();
    }
}

void check_lines(std::string_view raw) {
  if (raw.size() > response_headers::max_size) std::abort();
  for (size_t at = raw.find('\n'); at != std::string_view::npos; at = raw.find('\n', at + 1))
    if (at == 0 || raw[at - 1] != '\r') std::abort();
  if (!raw.empty() && raw.substr(raw.size() - 2) != "\r\n") std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  uint32_t seed = data[0];
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  response_headers whole, cut;
  bool whole_ok = whole.add(bytes);
  bool cut_ok = true;
  for (size_t at = 0; at < bytes.size();) {
    seed = seed * 1103515245u + 12345u;
    size_t piece = 1 + (seed >> 16) % 64;
    cut_ok = cut.add(bytes.substr(at, piece)) && cut_ok;
    at += piece;
  }
  check_same(whole, cut, whole_ok, cut_ok);
  check_lines(whole.raw());
  return 0;
}
