// The element's runtime style: properties set by scripts and the host, one value per property,
// from CSS text or from values. A change restyles the element (or, without a view, drops its
// style); setting a property to the value it has changes nothing.
#include "html/css/css_parser.h"
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/markup/css_property_names.h"
#include "html/style/style_prop_list.h"
#include "html/view/view.h"

namespace html {

// Edits the element's runtime style map from names, CSS text or values. Single properties are
// written through apply_inline_style, which creates the map on first use, lets a handler change it
// and restyles only if the handler reports a change. Text is first parsed as a made-up declaration
// block. Setting the whole text swaps the map instead of editing it.
bool element::apply_inline_style(view* v, tool::function_ref<bool(style_prop_map&)> handler) {
  element_handle hold(this);
  tool::handle<style_prop_map>& own = extras().runtime_style;
  if (!own) own = new style_prop_map();
  // A second handle keeps this map alive while the handler runs, even if the element's runtime
  // style is replaced meanwhile.
  tool::handle<style_prop_map> map = own;
  // Nothing changed, so no restyle; a map created above stays with the element, empty.
  if (!handler(*map)) return false;
  if (v) request_restyle(v);
  else drop_style_resources();
  return true;
}

namespace {

// Parses "name: text" as one declaration block into the list, against the element's base URL.
void parse_style_text(element* e, tool::chars name, tool::wchars text, style_prop_list& into) {
  document* d = e->get_owner_document();
  tool::string url = d ? d->get_base_url().compose() : tool::string();
  tool::array<char16_t> block;
  // Widened byte by byte without decoding. The cast to uint8_t prevents sign extension where char
  // is signed: byte 0xE9 becomes 0x00E9, not 0xFFE9.
  for (char c : name) block.push(char16_t(uint8_t(c)));
  block.push(u':');
  block.append(text);
  // The brace ends the block for the parser: name "width" and text "10px" are read as
  // "width:10px}".
  block.push(u'}');
  css_parser p(tool::string(), block.to_slice(), d, url, 1);
  parse_declarations(p, &into);
}

}  // namespace

bool element::set_style_property(view* v, tool::chars name, tool::wchars text) {
  int32_t id = css_property_id_of_slice(name);
  // An unknown name stops here, before anything is parsed or a map is created.
  if (id < 0) return false;
  style_text item{uint32_t(id), name, text};
  return set_style_texts(v, {&item, 1});
}

// Parsed apart, then stored one value per id, so that an equal value changes nothing; an empty
// text removes the property.
bool element::set_style_texts(view* v, tool::slice<style_text> items, bool important) {
  tool::handle<style_prop_list> parsed(new style_prop_list());
  for (const style_text& item : items) {
    if (item.text.empty())
      parsed->set_property(item.id, tool::value(), style_prop_list::normal);
    else
      parse_style_text(this, item.name, item.text, *parsed);
  }
  // The normal declarations move behind those the text itself marked important, so for the same id
  // they are written to the map later.
  if (important) {
    for (const id_value& d : parsed->properties) parsed->important.push(d);
    parsed->properties.clear();
  }
  // Text that parses to nothing returns before apply_inline_style, which would otherwise create an
  // empty map.
  if (parsed->properties.is_empty() && parsed->important.is_empty()) return false;
  return apply_inline_style(v, [&](style_prop_map& map) {
    bool changed = false, zoom = false;
    for (const id_value& d : parsed->properties) {
      changed |= map.set_property(d.id, d.value, style_prop_list::normal);
      zoom |= d.id == uint32_t(css_property::id_zoom);
    }
    for (const id_value& d : parsed->important) {
      changed |= map.set_property(d.id, d.value, style_prop_list::important_part);
      zoom |= d.id == uint32_t(css_property::id_zoom);
    }
    // Called once after both loops, however many zoom entries there are. Being not deep, it skips
    // branches that have neither a style nor a layout.
    if (zoom) invalidate_style(v, false);
    return changed;
  });
}

// Only parses: the element's runtime style stays as it is until a caller such as
// set_runtime_style_text stores the map. Without an owner document the base URL is empty.
tool::handle<style_prop_map> element::parse_style_declarations(tool::wchars text) const {
  document* d = get_owner_document();
  tool::handle<style_prop_map> map(new style_prop_map());
  tool::string url = d ? d->get_base_url().compose() : tool::string();
  tool::ustring block = tool::ustring(text) + tool::wchars(u"}");
  css_parser p(tool::string(), block.to_slice(), d, url, 1);
  parse_declarations(p, map.ptr());
  return map;
}

void element::set_runtime_style_text(view* v, tool::wchars text) {
  element_handle hold(this);
  // Empty text gives a null map, not an empty one; drop_runtime_style relies on this to remove the
  // runtime style.
  tool::handle<style_prop_map> map = text.empty() ? nullptr : parse_style_declarations(text);
  if (!map && !runtime_style()) return;
  // The map is replaced whole, so properties the new text doesn't name are gone.
  extras().runtime_style = map;
  if (v) request_restyle(v);
  else drop_style_resources();
}

bool element::drop_runtime_style(view* v) {
  if (!runtime_style()) return false;
  set_runtime_style_text(v, tool::wchars());
  return true;
}

bool element::set_style_property(view* v, uint32_t id, const tool::value& value) {
  return apply_inline_style(v, [&](style_prop_map& map) {
    if (id == uint32_t(css_property::id_zoom)) invalidate_style(v, false);
    return map.set_property(id, value, style_prop_list::normal);
  });
}

bool element::clear_style_property(view* v, uint32_t id) {
  // The default value asks the map to remove the property, as set_style_texts does for an empty
  // text.
  return apply_inline_style(v, [&](style_prop_map& map) { return map.set_property(id, tool::value(), style_prop_list::normal); });
}

bool element::set_style_properties(view* v, tool::slice<std::pair<uint32_t, tool::value>> list) {
  return apply_inline_style(v, [&](style_prop_map& map) {
    bool changed = false, zoom = false;
    // Goes from last to first, so the first pair of a repeated id is written last and stays:
    // values 1 then 2 for one id leave 1.
    for (size_t i = list.length; i-- > 0;) {
      changed |= map.set_property(list[i].first, list[i].second, style_prop_list::normal);
      zoom |= list[i].first == uint32_t(css_property::id_zoom);
    }
    if (zoom) invalidate_style(v, false);
    return changed;
  });
}

bool element::set_runtime_style_property(uint32_t id, const tool::value& value) {
  document* d = get_owner_document();
  view* v = d ? d->get_document_view() : nullptr;
  // Unlike the overloads that take a view, this sets nothing and returns false when the document
  // has no view.
  return v && set_style_property(v, id, value);
}

bool element::set_runtime_style_values(uint32_t id, const tool::value& list) {
  document* d = get_owner_document();
  view* v = d ? d->get_document_view() : nullptr;
  if (!v) return false;
  tool::array<tool::value> items;
  // A value that is no array is stored as a list of one.
  if (!list.is_array()) items.push(list);
  for (const tool::value& item : list.array_items()) items.push(item);
  for (tool::value& item : items) item.materialize();
  return apply_inline_style(v, [&](style_prop_map& map) {
    if (id == uint32_t(css_property::id_zoom)) invalidate_style(v, false);
    return map.set_property_values(id, items.to_slice(), style_prop_list::normal);
  });
}

}  // namespace html
