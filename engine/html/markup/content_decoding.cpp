// Decoding a compressed response body in place, by its Content-Encoding: "gzip" (RFC 1952)
// or "deflate" (the zlib format of RFC 1950). A body is decoded only when its stream ends
// within the largest response size (engine option 15); one that is damaged, cut short or
// larger stays as it came, with its header, and so does one the loader's transport decoded.
#include "api/engine_options.h"
#include "html/markup/request.h"
#include "tool/codecs/gzip.h"

namespace html {

void request::decode_content() {
  if (decoded) return;
  const char* encoding_header = "Content-Encoding";
  tool::string encoding = response_headers.get(encoding_header);
  bool gzip = encoding == "gzip";
  if (!gzip && encoding != "deflate") return;
  tool::array<uint8_t> decoded;
  if (!tool::zlib_transform(false, data_bytes(), decoded, !gzip, engine_api::largest_response_bytes())) return;
  mapped.close();
  data = std::move(decoded);
  response_headers.remove(encoding_header);
}

}  // namespace html
