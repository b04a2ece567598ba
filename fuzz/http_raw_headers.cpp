// Fuzzes the system loader's splitting of WinINet's raw header block: names are never empty,
// hold no ":" and no line break, names and values carry no blanks at their ends, and there are
// never more headers than lines.
#include <cstdint>
#include <cstdlib>

#include "html/net/http_text.h"
#include "html/net/raw_headers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tool::chars block(reinterpret_cast<const char*>(data), size);
  html::header_map headers;
  http::split_raw_headers(block, headers);
  size_t lines = 1;
  for (size_t i = 0; i + 1 < size; ++i)
    if (data[i] == '\r' && data[i + 1] == '\n') ++lines;
  if (headers.size() > lines) std::abort();
  for (const auto& h : headers.items()) {
    tool::chars name = h.key, value = h.val;
    if (name.empty() || name.contains(':') || name.index_of(tool::chars("\r\n")) >= 0 || value.index_of(tool::chars("\r\n")) >= 0)
      std::abort();
    if (http::trim_header_text(name).length != name.length || http::trim_header_text(value).length != value.length) std::abort();
  }
  return 0;
}
