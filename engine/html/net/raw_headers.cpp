// Splitting the raw header block at CRLF, in one pass.
#include "html/net/raw_headers.h"

#include "html/net/http_text.h"

namespace http {

// Each pass takes one line off the front of block, so "A: 1\r\nB:2" stores A as "1", then B as
// "2"; a last line without CRLF counts too, and empties block to end the loop.
void split_raw_headers(tool::chars block, html::header_map& headers) {
  while (!block.empty()) {
    int64_t end = block.index_of(tool::chars("\r\n"));
    tool::chars line = end < 0 ? block : block.head(size_t(end));
    block = end < 0 ? tool::chars() : block.sub(size_t(end) + 2);
    int64_t colon = line.index_of(':');
    if (colon < 0) continue;
    tool::chars name = trim_header_text(line.head(size_t(colon)));
    if (name.empty()) continue;
    headers.set(tool::string(name), tool::string(trim_header_text(line.sub(size_t(colon) + 1))));
  }
}

}  // namespace http
