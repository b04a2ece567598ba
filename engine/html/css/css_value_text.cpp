// The value text is scanned from line 1 against the base URL of the element's document.
#include "html/css/css_value_text.h"

#include "html/css/css_scanner.h"
#include "html/css/css_value_parser.h"
#include "html/css/element_context.h"
#include "html/dom/document.h"

namespace html {

bool parse_css_value(element_context& c, tool::wchars text, tool::value& out) {
  element* e = c.get_element();
  document* d = e ? e->get_owner_document() : nullptr;
  tool::string url = d ? d->get_base_url().compose() : tool::string();
  css_scanner scanner(text, url, 1);
  tool::value read;
  if (!css_parse_value_token(d, url, scanner, read) || read.is_undefined()) return false;
  out = read;
  return true;
}

}  // namespace html
