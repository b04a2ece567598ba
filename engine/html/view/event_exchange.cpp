// Exchange records: the result a drop target gives and the data as scripts read it.
#include "html/view/event_exchange.h"

#include "html/dom/element.h"
#include "tool/value/json.h"

namespace html {

namespace {

tool::value string_value(tool::wchars text) { return tool::value::make_string(text); }

tool::value utf8_string_value(tool::bytes text) { return string_value(tool::ustring::construct_utf8(text).to_slice()); }

}  // namespace

event_exchange::event_exchange(element* target, int code) : event(target, code) {}

// The base copy carries the code along, so a refused record yields a refused clone. The memberwise
// part keeps both positions, the exchanged data, the operation and the drag source.
event_exchange::event_exchange(const event_exchange& from) = default;

event_exchange::~event_exchange() { detach_script_proxy(); }

tool::handle<event> event_exchange::clone() const { return new event_exchange(*this); }

void event_exchange::set_result(const tool::value& v) {
  // Refusal is sticky: true, or a value that is not a boolean, leaves the code alone, so a later
  // handler cannot take back an earlier false. The bit is 0x20000, which get_code masks out, so
  // comparisons of the code are unaffected by it.
  if (v.type() == tool::value::t_bool && !v.get_bool()) code |= default_prevented;
}

tool::value event_exchange::get_result() const { return tool::value::make_bool(!is_refused()); }

tool::value event_exchange::first_item_value() const {
  if (!exchanged) return {};
  if (exchanged->items.is_empty()) return tool::value::make_null();
  const clipboard::item& i = *exchanged->items[0];
  // The casts below are unchecked and rely on kind naming the item's concrete type. A new kind
  // needs its own case, or it reads as undefined.
  switch (i.kind) {
    case clipboard::kind_text: return string_value(static_cast<const clipboard::text_item&>(i).text.to_slice());
    case clipboard::kind_html: {
      const tool::string& html = static_cast<const clipboard::html_item&>(i).html;
      return utf8_string_value(tool::bytes(reinterpret_cast<const uint8_t*>(html.c_str()), html.length()));
    }
    case clipboard::kind_link: {
      const auto& link = static_cast<const clipboard::link_item&>(i);
      tool::value map = tool::value::make_map();
      map.set_map_item(tool::value::make_string(tool::wchars(u"caption")), string_value(link.caption.to_slice()));
      map.set_map_item(tool::value::make_string(tool::wchars(u"url")), string_value(link.url.to_slice()));
      return map;
    }
    case clipboard::kind_json: {
      tool::ustring text = tool::ustring::construct_utf8(static_cast<const clipboard::json_item&>(i).json.to_slice());
      // The slice points into text, which therefore has to stay alive until the parse is done. The
      // callback ignores its argument, so nothing the parser passes to it reaches the caller.
      tool::wchars rest = text.to_slice();
      return tool::xjson::parse(rest, false, [](tool::wchars) {});
    }
    case clipboard::kind_file: {
      const auto& paths = static_cast<const clipboard::file_item&>(i).paths;
      // Scripts see two shapes: one path gives the plain string "a", two give the array ["a",
      // "b"], and an item with no paths gives an empty array.
      if (paths.length() == 1) return string_value(paths[0].to_slice());
      tool::value list = tool::value::make_array(0);
      for (const tool::ustring& p : paths) list.push(string_value(p.to_slice()));
      return list;
    }
    case clipboard::kind_image: return tool::value::make_null();
    default: return {};
  }
}

tool::value event_exchange::get_detail() const {
  // Testing for items here keeps the index below in range, and means the null that
  // first_item_value answers for an empty set never shows up as "data".
  if (!exchanged || exchanged->items.is_empty()) return {};
  tool::value map = tool::value::make_map();
  tool::chars type = exchanged->items[0]->type_name();
  map.set_map_item(tool::value::make_string(tool::wchars(u"dataType")),
                   utf8_string_value(tool::bytes(reinterpret_cast<const uint8_t*>(type.start), type.length)));
  map.set_map_item(tool::value::make_string(tool::wchars(u"data")), first_item_value());
  return map;
}

bool event_exchange::get_mouse_extra(int32_t& out) const {
  out = operation;
  return true;
}

bool event_exchange::set_mouse_extra(int32_t v) {
  // The word is stored as given, with no check against the known operations.
  operation = v;
  return true;
}

}  // namespace html
