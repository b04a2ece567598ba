// Small element helpers: deferred updates, value holders, runtime style changes, calls posted
// to the view's queue and attribute text read as typed values.
#include <charconv>

#include "html/css/css_parser.h"
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/dom/holders.h"
#include "html/markup/css_property_names.h"
#include "html/style/style.h"
#include "html/style/style_prop_list.h"
#include "html/view/view.h"
#include "tool/functor.h"
#include "tool/text/ascii.h"

namespace html {

namespace {

// A member call bound to an element, a view and a flag, run later by the view's queue.
class element_delegate final : public tool::functor {
public:
  element_delegate(element* e, view* v, element::deferred_method m, bool f) : target(e), bound_view(v), method(m), flag(f) {}
  bool invoke() override {
    (target.ptr()->*method)(bound_view, flag);
    return true;
  }
  bool equals(const tool::functor& other) const override {
    auto* o = dynamic_cast<const element_delegate*>(&other);
    return o && o->target.ptr() == target.ptr() && o->method == method && o->bound_view == bound_view && o->flag == flag;
  }

private:
  element_handle target;
  view* bound_view;
  element::deferred_method method;
  bool flag;
};

// The text as ASCII; false for any other character.
bool helpers_ascii_copy(tool::wchars text, tool::string& out) {
  for (char16_t c : text)
    if (c >= 0x80) return false;
  out = tool::string(tool::chars());
  for (char16_t c : text) out.append(char(c));
  return true;
}

// An optional sign and base-10 digits using the whole text, within 32 bits.
bool helpers_read_integer(tool::wchars text, tool::value& out) {
  tool::string s;
  if (!helpers_ascii_copy(text, s) || s.is_empty()) return false;
  const char* b = s.c_str();
  const char* e = b + s.length();
  if (*b == '+') ++b;
  if (b == e || (*b == '-' && b + 1 == e)) return false;
  int32_t n = 0;
  auto r = std::from_chars(b, e, n);
  if (r.ec != std::errc() || r.ptr != e) return false;
  out = tool::value::make_int(n);
  return true;
}

// A finite decimal number using the whole text.
bool helpers_read_float(tool::wchars text, tool::value& out) {
  tool::string s;
  if (!helpers_ascii_copy(text, s) || s.is_empty()) return false;
  const char* b = s.c_str();
  const char* e = b + s.length();
  if (*b == '+') ++b;
  const char* digits = b < e && *b == '-' ? b + 1 : b;
  if (digits == e || !(tool::ascii::is_digit(*digits) || *digits == '.')) return false;
  double d = 0;
  auto r = std::from_chars(b, e, d);
  if (r.ec != std::errc() || r.ptr != e) return false;
  out = tool::value::make_float(d);
  return true;
}

}  // namespace

tool::value typed_attribute_value(tool::wchars text, tool::wchars kind) {
  tool::value out;
  if (text.length == 0) return tool::value::make_string(text);
  bool integer = kind == tool::wchars(u"numeric") || kind == tool::wchars(u"integer");
  bool floating = kind == tool::wchars(u"numeric") || kind == tool::wchars(u"float");
  if (integer && helpers_read_integer(text, out)) return out;
  if (floating && helpers_read_float(text, out)) return out;
  return tool::value::make_string(text);
}

bool element::update_or_defer(view* v, bool) {
  if (v && v->defer_measurement(this, 0, 3)) return true;
  drop_style_resources();
  get_style(v);
  return false;
}

void element::remove_value_holders() {
  for (size_t i = attachments.length(); i-- > 0;)
    if (attachments[i]->is_of_type(value_holder::type_id())) attachments.remove(i);
}

bool element::apply_inline_style(view* v, tool::function_ref<bool(style_prop_map&)> handler) {
  element_handle hold(this);
  if (!runtime_style) runtime_style = new style_prop_map();
  tool::handle<style_prop_map> map = runtime_style;
  if (!handler(*map)) return false;
  if (v) request_restyle(v);
  else drop_style_resources();
  return true;
}

bool element::set_style_property(view* v, tool::chars name, tool::wchars text) {
  int32_t id = css_property_id_of_slice(name);
  if (id < 0) return false;
  return apply_inline_style(v, [&](style_prop_map& map) {
    if (id == css_property::id_zoom) invalidate_style(v, false);
    document* d = get_owner_document();
    tool::string url = d ? d->get_base_url().compose() : tool::string();
    tool::array<char16_t> block;
    for (char c : name) block.push(char16_t(uint8_t(c)));
    block.push(u':');
    block.append(text);
    block.push(u'}');
    css_parser p(tool::string(), block.to_slice(), d, url, 1);
    // Parsed apart, then stored one value per id, so that an equal value changes nothing.
    tool::handle<style_prop_list> parsed(new style_prop_list());
    parse_declarations(p, parsed.ptr());
    bool changed = false;
    for (const id_value& item : parsed->properties) changed |= map.set_property(item.id, item.value, style_prop_list::normal);
    return changed;
  });
}

bool element::set_style_property(view* v, uint32_t id, const tool::value& value) {
  return apply_inline_style(v, [&](style_prop_map& map) {
    if (id == uint32_t(css_property::id_zoom)) invalidate_style(v, false);
    return map.set_property(id, value, style_prop_list::normal);
  });
}

bool element::clear_style_property(view* v, uint32_t id) {
  return apply_inline_style(v, [&](style_prop_map& map) { return map.set_property(id, tool::value(), style_prop_list::normal); });
}

bool element::set_style_properties(view* v, tool::slice<std::pair<uint32_t, tool::value>> list) {
  return apply_inline_style(v, [&](style_prop_map& map) {
    bool changed = false, zoom = false;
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
  return v && set_style_property(v, id, value);
}

bool element::set_runtime_style_values(uint32_t id, const tool::value& list) {
  document* d = get_owner_document();
  view* v = d ? d->get_document_view() : nullptr;
  if (!v) return false;
  tool::array<tool::value> items;
  if (!list.is_array()) items.push(list);
  for (const tool::value& item : list.array_items()) items.push(item);
  for (tool::value& item : items) item.materialize();
  return apply_inline_style(v, [&](style_prop_map& map) {
    if (id == uint32_t(css_property::id_zoom)) invalidate_style(v, false);
    return map.set_property_values(id, items.to_slice(), style_prop_list::normal);
  });
}

bool element::post_method(view* v, deferred_method method, bool flag) {
  if (!v) return false;
  return v->post_functor_handle(tool::handle<tool::functor>(new element_delegate(this, v, method, flag)), true);
}

bool element::setup_scrolling_b(view* v, bool) {
  if (!is_disposed()) setup_scrolling(v);
  return true;
}

}  // namespace html
