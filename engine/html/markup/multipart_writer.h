// Multipart form bodies (RFC 7578): the writer empties the request's body, names the content
// type with a fresh boundary, appends one part per field or file, and its end writes the
// closing delimiter.
#pragma once

#include "tool/text/string.h"

namespace html {

class request;

class multipart_writer {
public:
  explicit multipart_writer(request* r);
  ~multipart_writer();
  multipart_writer(const multipart_writer&) = delete;
  multipart_writer& operator=(const multipart_writer&) = delete;

  // A text field, its value in UTF-8.
  void add_field(tool::wchars name, tool::wchars value);
  // A file; an empty content type is sent as application/octet-stream.
  void add_file(tool::wchars name, tool::bytes data, tool::wchars file_name, tool::chars content_type);

  const tool::string& boundary() const { return boundary_; }

private:
  void append(tool::chars text);
  void open_part(tool::wchars name);

  request* request_;
  tool::string boundary_;
};

}  // namespace html
