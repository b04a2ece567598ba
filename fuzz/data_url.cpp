// Fuzzes data: URLs and the content-type check: the first byte chooses the request's kind,
// the rest is the URL (with "data:" put in front). The decoded bytes can never outgrow the
// text, and the MIME type is part of the URL's header.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "html/markup/data_url.h"
#include "html/markup/request.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string url = "data:" + std::string(reinterpret_cast<const char*>(data + 1), size - 1);
  tool::string mime;
  tool::array<uint8_t> bytes;
  html::decode_data_url(tool::chars(url.data(), url.size()), mime, bytes);
  if (bytes.length() > url.size()) abort();
  if (mime.length() > 0 && url.find(mime.c_str(), 0, mime.length()) == std::string::npos) abort();
  tool::handle<html::request> r(new html::request("data:", data[0] % 9));
  r->accept_content_type(mime);
  r->accept_content_type(tool::chars(url.data(), url.size()));
  if (r->charset.length() > url.size()) abort();
  return 0;
}
