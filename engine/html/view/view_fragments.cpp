// Markup put into a live document at an element, by the fragment parser. The bytes are UTF-8
// unless their first byte is 0 and the second is not, which marks UTF-16LE; there a high
// surrogate pairs only with a low one that follows, else it reads as U+FFFD. Wide markup goes
// in as UTF-8 made with the same pairing.
#include "html/dom/document.h"
#include "html/markup/istream.h"
#include "html/markup/tree_builder.h"
#include "html/view/view.h"
#include "tool/unicode/utf8.h"

namespace html {

namespace {

constexpr int32_t result_not_set = INT32_MIN;

bool is_utf16_markup(tool::bytes markup) { return markup.length >= 2 && markup[0] == 0 && markup[1] != 0; }

// UTF-8 of wide text: a surrogate pair is one four-byte sequence, a lone surrogate U+FFFD.
tool::array<uint8_t> fragment_text_to_utf8(tool::wchars text) {
  tool::array<uint8_t> out;
  for (size_t i = 0; i < text.length; ++i) {
    char32_t c = text[i];
    bool high = c >= 0xD800 && c <= 0xDBFF;
    if (high && i + 1 < text.length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    else if (c >= 0xD800 && c <= 0xDFFF)
      c = 0xFFFD;
    tool::utf8_append(c, out);
  }
  return out;
}

}  // namespace

bool view::insert_html(element* at, tool::bytes markup, int mode, tool::chars base_url, int32_t& result) {
  if (!at) return false;
  tool::handle<document> d(at->get_owner_document());
  if (!d) d = get_document();
  if (!d) return false;
  tool::string url = base_url.empty() ? d->get_url().href : tool::string(base_url);
  istream in(markup, url, false);
  if (!is_utf16_markup(markup)) in.switch_to_utf8();
  result = result_not_set;
  element_handle position(at);
  return parse_fragment(this, in, d.ptr(), position, mode, tree_builder::append_index);
}

bool view::insert_html_text(element* at, tool::wchars markup, tool::chars base_url) {
  tool::array<uint8_t> bytes = fragment_text_to_utf8(markup);
  // A first byte of 0 would select 16-bit input; the parser reads a leading U+0000 as U+FFFD.
  if (!bytes.is_empty() && bytes[0] == 0) {
    bytes.remove(0);
    tool::array<uint8_t> replacement;
    tool::utf8_append(0xFFFD, replacement);
    for (size_t i = replacement.length(); i-- > 0;) bytes.insert(0, replacement[i]);
  }
  int32_t result;
  return insert_html(at, bytes.to_slice(), replace_content, base_url, result);
}

}  // namespace html
