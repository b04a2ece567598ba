// The element's own value: the typed "value" attribute (read by "as"), else the "key" as a
// symbol, else the element's text.
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "tool/value/value.h"

namespace html {

namespace {

tool::value value_typed_by_as(const tool::ustring& text, const tool::ustring& as) {
  if (as == u"string" || as == u"integer" || as == u"float" || as == u"numeric")
    return typed_attribute_value(text.to_slice(), as.to_slice());
  tool::value v;
  tool::value::parse_literal(v, text.to_slice());
  return v;
}

}  // namespace

bool element::get_value_attribute(tool::value& out) const {
  tool::ustring text, as;
  if (!attributes.try_get(attribute::id_value, text)) return false;
  out = attributes.try_get(attribute::id_as, as) ? value_typed_by_as(text, as) : tool::value();
  if (out.is_undefined()) out = tool::value::make_string(text.to_slice());
  return true;
}

bool element::get_own_value(view*, tool::value& out) {
  if (get_value_attribute(out)) return true;
  tool::ustring key;
  if (attributes.try_get(attribute::id_key, key)) return out = tool::value::make_symbol(key.to_slice()), true;
  out = tool::value::make_string(get_text().to_slice());
  return true;
}

}  // namespace html
