// Names and file names are written in UTF-8 with '"', CR and LF percent-encoded, as forms
// send them, so that no name can end its header line or its quoted string early.
#include "html/markup/multipart_writer.h"

#include "html/markup/request.h"
#include "tool/os/os_info.h"
#include "tool/text/text_ops.h"

namespace html {

namespace {

tool::string quoted_name(tool::wchars name) {
  tool::string utf8 = tool::to_utf8_bom(name, false);
  tool::string out;
  // The tests run on UTF-8 bytes; a multi-byte character has only bytes of 0x80 and above, so no
  // part of one matches. The name a"b becomes a%22b.
  for (char c : utf8) {
    if (c == '"')
      out += tool::chars("%22");
    else if (c == '\r')
      out += tool::chars("%0D");
    else if (c == '\n')
      out += tool::chars("%0A");
    else
      out += c;
  }
  return out;
}

}  // namespace

multipart_writer::multipart_writer(request* r) : request_(r), boundary_(tool::string("----------trovex-") + tool::make_unique_id().to_slice()) {
  request_->mapped.close();
  request_->data.clear();
  // The header carries the bare boundary; in the body two hyphens go before it.
  request_->content_type = tool::string("multipart/form-data; boundary=") + boundary_.to_slice();
}

// The body is complete only once the writer is destroyed, so the request must outlive the writer
// and be sent afterwards.
multipart_writer::~multipart_writer() {
  append("--");
  append(boundary_);
  append("--\r\n\r\n");
}

void multipart_writer::append(tool::chars text) {
  request_->append_body(tool::bytes(reinterpret_cast<const uint8_t*>(text.start), text.length));
}

// Leaves the Content-Disposition line open, so that add_file() can put the file name on it; the
// caller must end the line.
void multipart_writer::open_part(tool::wchars name) {
  append("--");
  append(boundary_);
  append("\r\nContent-Disposition: form-data; name=\"");
  append(quoted_name(name));
  append("\"");
}

void multipart_writer::add_field(tool::wchars name, tool::wchars value) {
  open_part(name);
  append("\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n");
  append(tool::to_utf8_bom(value, false));
  // This line break belongs to the delimiter that comes next, so a receiver does not count it as
  // part of the value.
  append("\r\n");
}

void multipart_writer::add_file(tool::wchars name, tool::bytes data, tool::wchars file_name, tool::chars content_type) {
  open_part(name);
  append("; filename=\"");
  append(quoted_name(file_name));
  append("\"\r\nContent-Type: ");
  append(content_type.empty() ? tool::chars("application/octet-stream") : content_type);
  append("\r\n\r\n");
  request_->append_body(data);
  append("\r\n");
}

}  // namespace html
