// The value entries that turn values into text and text into values.
#include "api/value_entries.h"
#include "tool/text/string_convert.h"
#include "tool/value/json.h"

namespace engine_api {

using tool::value;

namespace {

// Value text; with bare_pairs, text that is not one whole item is read again as the body of a
// map ("a: 1, b: 2").
value parse_value_text(tool::wchars text, bool bare_pairs) {
  tool::wchars rest = text;
  value item = tool::xjson::parse(rest);
  if (!bare_pairs || (!item.is_error_string() && tool::trim(rest).empty())) return item;
  rest = text;
  value map = tool::xjson::parse(rest, true);
  return map.is_error_string() ? item : map;
}

}  // namespace

int32_t value_convert_to_text(trovex_value* v, uint32_t conversion) {
  if (!v) return value_missing;
  const value& x = as_value(v);
  tool::ustring text;
  switch (conversion) {
    case TROVEX_TEXT_DISPLAY: text = x.to_string(); break;
    case TROVEX_TEXT_JSON: text = tool::xjson::emit(x); break;
    case TROVEX_TEXT_JSON_MAP_BODY: text = tool::xjson::emit(x, tool::xjson::json_mode, true); break;
    case TROVEX_TEXT_SCRIPT: text = tool::xjson::emit(x, tool::xjson::script_mode); break;
    default: break;
  }
  store_value(v, value::make_string_shared(text));
  return value_ok;
}

int32_t value_parse_text(trovex_value* v, const trovex_wchar* text, uint32_t length, uint32_t conversion) {
  if (!v || (!text && length)) return value_missing;
  tool::wchars chars(text, length);
  switch (conversion) {
    case TROVEX_TEXT_DISPLAY: {
      value literal;
      value::parse_literal(literal, chars);
      store_value(v, std::move(literal));
      return value_ok;
    }
    case TROVEX_TEXT_JSON:
    case TROVEX_TEXT_SCRIPT: store_value(v, parse_value_text(chars, false)); return value_ok;
    case TROVEX_TEXT_JSON_MAP_BODY: store_value(v, parse_value_text(chars, true)); return value_ok;
    default: return value_wrong_kind;
  }
}

}  // namespace engine_api
