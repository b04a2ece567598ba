// The arguments and results of the script classes of controls that hold a document.
#include "html/behaviors/script_markup.h"

#include "html/dom/document.h"
#include "html/markup/ostream.h"
#include "tool/text/text_ops.h"
#include "tool/url/url.h"
#include "xdomjs/runtime/object_proxy.h"

namespace html::behavior {

// Turns script arguments into plain values, markup bytes and resolved URLs, and writes a held
// document back out as bytes. Markup passes through the plain-value step first, so text, byte
// arrays and script byte buffers end in the same form.
tool::value plain_value(const tool::value& given) {
  constexpr uint32_t byte_buffer_kind = 6;
  qjs::object_proxy* object = given.get_object();
  if (!object) return given;
  tool::array<uint8_t> data;
  // A buffer whose bytes cannot be read gives an undefined value, while another object that fails
  // to convert comes back unchanged.
  if (given.units() == byte_buffer_kind) return object->get_bytes(data) ? tool::value::make_bytes(data.to_slice()) : tool::value();
  tool::value out;
  return object->to_value(out) ? out : given;
}

bool markup_bytes(const tool::value& given, tool::string& text, tool::bytes& out) {
  tool::value v = plain_value(given);
  if (v.is_string()) {
    text = tool::to_utf8_bom(v.get_string().to_slice(), false);
    out = tool::bytes(reinterpret_cast<const uint8_t*>(text.c_str()), text.length());
    return true;
  }
  if (v.type() != tool::value::t_bytes) return false;
  text = tool::string(reinterpret_cast<const char*>(v.get_bytes().start), v.get_bytes().length);
  // The slice points into the caller's text, so it holds only while that string lives unchanged.
  out = tool::bytes(reinterpret_cast<const uint8_t*>(text.c_str()), text.length());
  return true;
}

tool::string script_url(element* host, tool::wchars text) {
  return tool::url::combine(host->get_owner_document()->get_url().href.to_slice(), tool::url::escape(text).to_slice());
}

tool::array<uint8_t> document_bytes(element* holder) {
  ostream_8 out;
  for (uint8_t b : {0xEF, 0xBB, 0xBF}) out.buffer.push(b);
  // Without a holder the result is just the three mark bytes.
  if (holder) holder->emit_children(out);
  return std::move(out.buffer);
}

}  // namespace html::behavior
