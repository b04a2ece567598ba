// The document's side of STYLE and LINK elements: the sequential ids that keep their sheets in
// source order.
#include "html/dom/document.h"
#include "tool/text/string_convert.h"

namespace html {

tool::string document::next_style_block_id(bool link) {
  ++style_block_counter;
  if (!link) {
    char low = char(style_block_counter & 0xFF);
    return tool::string(tool::chars(&low, 1));
  }
  char16_t unit = char16_t(style_block_counter & 0xFFFF);
  tool::string id;
  tool::wide_to_ansi(id, tool::wchars(&unit, 1));
  return id;
}

void document::on_style_sheets_changed(element*) {}

}  // namespace html
