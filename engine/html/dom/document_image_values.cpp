// Image values of styles as the document's image references: url strings and calls, "url(*)"
// text, and image-map(...) fragments by area name or by cell. Path and icon images have no
// record kind of their own yet and resolve to no image.
#include "html/dom/document.h"
#include "tool/format/saturate.h"
#include "tool/text/text_ops.h"
#include "tool/value/value_objects.h"

namespace html {

namespace {

image_ref image_value_url_record(document& d, tool::wchars url) {
  tool::string text = tool::to_utf8_bom(url, false);
  return d.get_image_record(text.to_slice());
}

int32_t image_value_int(const tool::value& v) { return tool::saturate_int32(v.get_double()); }

bool image_value_from_map_call(document& d, image_ref& target, const tool::function_value& call) {
  auto args = call.items.items();
  if (args.length < 1 || args.length > 3) return false;
  tool::ustring map = args[0].val.to_string();
  if (args.length == 3) {
    target = d.get_image_map_fragment_by_cell(map.to_slice(), image_value_int(args[1].val), image_value_int(args[2].val));
    return true;
  }
  tool::ustring area = args.length == 2 ? args[1].val.to_string() : tool::ustring();
  target = d.get_image_map_fragment_by_name(map.to_slice(), area.to_slice());
  return true;
}

}  // namespace

bool document::image_ref_from_value(image_ref& target, const tool::value& v) {
  if (v.type() == tool::value::t_null && v.units() == tool::value::null_none) return target = image_ref(), true;
  if (v.is_string()) {
    tool::wchars text = v.get_chars();
    switch (v.units()) {
      case tool::value::string_url: return target = image_value_url_record(*this, text), true;
      case tool::value::string_path:
        return target = get_path_image_record(tool::to_utf8_bom(text, false).to_slice()), true;
      case tool::value::string_icon:
        return target = get_icon_image_record(tool::to_utf8_bom(text, false).to_slice()), true;
      default: break;
    }
    constexpr tool::wchars open(u"url(");
    if (text.length <= open.length || !text.starts_with(open) || !text.ends_with(tool::wchars(u")"))) return false;
    target = image_value_url_record(*this, tool::wchars(text.start + open.length, text.length - open.length - 1));
    return true;
  }
  const tool::function_value* call = v.is_function() ? v.get_function() : nullptr;
  if (!call) return false;
  tool::wchars name = call->name.to_slice();
  if (name == tool::wchars(u"image-map")) return image_value_from_map_call(*this, target, *call);
  if (name != tool::wchars(u"url") || call->items.size() != 1) return false;
  tool::ustring url = call->items.items()[0].val.to_string();
  target = image_value_url_record(*this, url.to_slice());
  return true;
}

}  // namespace html
