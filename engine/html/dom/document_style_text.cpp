// CSS text handed to the document whole rather than read from its STYLE and LINK elements: the
// host's style text of a window, which replaces the document's rules, and one property value
// written into a declaration list.
#include "html/css/css_parser.h"
#include "html/css/css_scanner.h"
#include "html/css/css_value_parser.h"
#include "html/dom/document.h"
#include "html/style/style_prop_list.h"

namespace html {

bool document::set_styles_from_text(tool::wchars text, const tool::string& base_url) {
  styles.clear();
  styles.forget_computed_styles();
  css_parser p(tool::string(" "), text, this, base_url, 1);
  parse_style_sheet(p, tool::wchars(), false, nullptr);
  return true;
}

int document::set_property_from_text(style_prop_list& target, uint32_t id, tool::wchars text) {
  tool::string base = get_base_url().compose();
  css_scanner scanner(text, base, 1);
  value_list values;
  bool important = false;
  // The whole text is the value: what the list reader leaves (a ";" or "}" and the text past
  // it) would otherwise be dropped while the call reported success.
  if (!css_parse_value_list(this, base, scanner, values, important, nullptr, list_form_plain) || values.is_empty() ||
      scanner.css_next_token() != css_token::end)
    return property_unparsed;
  tool::value v = values.length() == 1 ? values[0] : tool::value::make_array_of(values.to_slice());
  target.set_property(id, v, style_prop_list::normal);
  return property_set;
}

}  // namespace html
