// Markup put into a live document at an element, by the fragment parser. The bytes are UTF-8
// unless their first byte is 0 and the second is not, which marks UTF-16LE; there a high
// surrogate pairs only with a low one that follows, else it reads as U+FFFD. Wide markup goes
// in as UTF-8 made with the same pairing.
#include "html/dom/document.h"
#include "html/markup/istream.h"
#include "html/markup/tree_builder.h"
#include "html/view/view.h"
#include "tool/text/text_ops.h"

namespace html {

namespace {

constexpr int32_t result_not_set = INT32_MIN;

bool is_utf16_markup(tool::bytes markup) { return markup.length >= 2 && markup[0] == 0 && markup[1] != 0; }

}  // namespace

bool view::insert_html(element* at, tool::bytes markup, int mode, tool::chars base_url, int32_t& result,
                       bool remote_source) {
  if (!at) return false;
  tool::handle<document> d(at->get_owner_document());
  if (!d) d = get_document();
  if (!d) return false;
  tool::string url = base_url.empty() ? d->get_url().href : tool::string(base_url);
  istream in(markup, url, false);
  in.remote_source = remote_source;
  if (!is_utf16_markup(markup)) in.switch_to_utf8();
  result = result_not_set;
  element_handle position(at);
  return parse_fragment(this, in, d.ptr(), position, mode, tree_builder::append_index);
}

bool view::insert_html_text(element* at, tool::wchars markup, tool::chars base_url) {
  // A first byte of 0 would select 16-bit input; the parser reads a leading U+0000 as U+FFFD.
  bool leading_nul = !markup.empty() && markup[0] == 0;
  tool::string utf8;
  if (leading_nul) utf8 += tool::chars("\xEF\xBF\xBD");
  utf8 += tool::to_utf8_bom(leading_nul ? markup.sub(1) : markup, false);
  tool::bytes bytes(reinterpret_cast<const uint8_t*>(utf8.to_slice().start), utf8.to_slice().length);
  int32_t result;
  return insert_html(at, bytes, replace_content, base_url, result);
}

}  // namespace html
