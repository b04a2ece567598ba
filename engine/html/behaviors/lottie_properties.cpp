// The Lottie player's layer overrides by key path (from PARAM children and scripts), and the
// JSON's image assets kept to embedded data.
#include <cmath>
#include <string>

#include "gool/color_value.h"
#include "html/behaviors/lottie_ctl.h"
#include "html/css/css_value_text.h"
#include "html/css/element_context.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "tool/text/text_ops.h"
#include "tool/value/json.h"
#include "tool/value/value_objects.h"

namespace html::behavior {

namespace {

// The shapes of value a property can take. A new kind needs a case both in lottie_kind_fits, which
// tests the value, and in lottie_apply, which converts it.
enum lottie_value_kind { kind_color, kind_number, kind_angle, kind_pair };

struct lottie_property_row {
  const char16_t* name;
  lottie_value_kind kind;
  rlottie::Property property;
};

// Searched from the top by set_property, with names compared exactly, in lower case. A name may
// have several rows of different kinds: "trrotation" takes a plain number, passed on as it is, or
// an angle, converted to degrees.
constexpr lottie_property_row lottie_property_rows[] = {
    {u"fillcolor", kind_color, rlottie::Property::FillColor},
    {u"strokecolor", kind_color, rlottie::Property::StrokeColor},
    {u"fillopacity", kind_number, rlottie::Property::FillOpacity},
    {u"strokeopacity", kind_number, rlottie::Property::StrokeOpacity},
    {u"strokewidth", kind_number, rlottie::Property::StrokeWidth},
    {u"tropacity", kind_number, rlottie::Property::TrOpacity},
    {u"trrotation", kind_number, rlottie::Property::TrRotation},
    {u"trrotation", kind_angle, rlottie::Property::TrRotation},
    {u"tranchor", kind_pair, rlottie::Property::TrAnchor},
    {u"trposition", kind_pair, rlottie::Property::TrPosition},
    {u"trscale", kind_pair, rlottie::Property::TrScale},
};

// Angle values hold radians while rlottie takes degrees: 1.5708 becomes about 90.
constexpr double degrees_per_radian = 57.2958;

// A finite integer or float, as rlottie takes it; a number that is not finite is no number.
bool lottie_number(const tool::value& v, float& out) {
  // Testing the type instead of converting keeps strings and booleans from passing as numbers.
  uint32_t t = v.type();
  if (t != tool::value::t_int && t != tool::value::t_int64 && t != tool::value::t_float) return false;
  double d = t == tool::value::t_float ? v.get_double() : double(v.get_int());
  // The bound lies just under the largest float, about 3.4028e38, so the cast below cannot
  // overflow; 1e39 is refused.
  if (!std::isfinite(d) || std::fabs(d) > 3.4e38) return false;
  out = float(d);
  return true;
}

// Exactly two numbers are wanted. When the second fails, a has already been written, so the
// outputs count only on true.
bool lottie_pair(const tool::value& v, float& a, float& b) {
  if (!v.is_array()) return false;
  tool::slice<tool::value> items = v.array_items();
  return items.length == 2 && lottie_number(items[0], a) && lottie_number(items[1], b);
}

// Must pass before lottie_apply runs, because that ignores the results of lottie_number and
// lottie_pair. The numbers read here are thrown away.
bool lottie_kind_fits(lottie_value_kind kind, const tool::value& v) {
  float a, b;
  switch (kind) {
    // A color function is accepted unresolved; lottie_apply turns it into a color in the element's
    // context.
    case kind_color: return v.type() == tool::value::t_color || is_color_function_value(v);
    case kind_number: return lottie_number(v, a);
    case kind_angle:
      // The range is tested after the conversion, since a radian value that fits a float may no
      // longer fit once multiplied by 57.2958.
      return v.type() == tool::value::t_angle && std::isfinite(v.raw_double() * degrees_per_radian) &&
             std::fabs(v.raw_double() * degrees_per_radian) < 3.4e38;
    case kind_pair: return lottie_pair(v, a, b);
  }
  return false;
}

void lottie_apply(rlottie::Animation& a, const lottie_property_row& row, const std::string& path, element_context& c,
                  const tool::value& v) {
  float x = 0, y = 0;
  switch (row.kind) {
    case kind_color: {
      // Red, green and blue are scaled from 0 … 255 to 0 … 1, so 0xFF8000 gives 1, about 0.502 and
      // 0. The alpha byte is dropped; opacity has properties of its own.
      gool::argb packed = color_from_value(c, v);
      lottie_library::set_value(a, row.property, path,
                                rlottie::Color(((packed >> 16) & 0xFF) / 255.0f, ((packed >> 8) & 0xFF) / 255.0f, (packed & 0xFF) / 255.0f));
      return;
    }
    case kind_angle: lottie_library::set_value(a, row.property, path, float(v.raw_double() * degrees_per_radian)); return;
    case kind_number:
      lottie_number(v, x);
      lottie_library::set_value(a, row.property, path, x);
      return;
    case kind_pair:
      lottie_pair(v, x, y);
      // The value's type selects the rlottie setter: scale goes as a Size, anchor and position as
      // a Point.
      if (row.property == rlottie::Property::TrScale)
        lottie_library::set_value(a, row.property, path, rlottie::Size(x, y));
      else
        lottie_library::set_value(a, row.property, path, rlottie::Point(x, y));
      return;
  }
}

bool lottie_key_is(const tool::value& key, tool::wchars name) { return key.is_string() && key.get_chars() == name; }

// Empties the file name of every asset (a map with a string "p") that is not embedded data,
// at any depth; true when one was changed.
bool lottie_drop_file_assets(tool::value& v, int depth) {
  // Bounds the recursion, and with it the stack, on deeply nested input.
  if (depth > tool::xjson::max_depth) return false;
  bool changed = false;
  if (v.is_array()) {
    // The |= still makes the call once changed is true; a short-circuiting || would skip the
    // remaining items.
    for (tool::value& item : v.get_array()->items) changed |= lottie_drop_file_assets(item, depth + 1);
    return changed;
  }
  if (!v.is_map()) return false;
  auto& items = v.get_function()->items;
  bool file_asset = false;
  for (size_t i = 0; i < items.size(); ++i) {
    tool::value& item = items.value_ref(i);
    // Only a string "p" is judged as a file name. Any other "p", such as an animated position, is
    // a nested value and is searched like the rest.
    if (lottie_key_is(items.key_at(int64_t(i)), u"p") && item.is_string()) {
      tool::wchars p = item.get_chars();
      // The length is tested first so that a shorter string is not read past its end.
      // "data:image/png;base64,…" stays, while "img_0.png" marks the map.
      if (!(p.length >= 5 && tool::wchars(p.start, 5) == tool::wchars(u"data:"))) file_asset = true;
    } else {
      changed |= lottie_drop_file_assets(item, depth + 1);
    }
  }
  if (!file_asset) return changed;
  // Written after the loop, because setting keys may add entries to the map being walked. In
  // Lottie JSON "u" is the asset's folder and "e" its embedded flag, so the three together leave
  // no file to open.
  items.set(tool::value::make_string(u"p"), tool::value::make_string(u""));
  items.set(tool::value::make_string(u"u"), tool::value::make_string(u""));
  items.set(tool::value::make_string(u"e"), tool::value::make_int(1));
  return true;
}

}  // namespace

bool lottie_embedded_only(tool::bytes json, tool::string& out) {
  tool::ustring text = tool::ustring::construct_utf8(json);
  tool::wchars rest = text.to_slice();
  bool failed = false;
  tool::value parsed = tool::xjson::parse(rest, false, [&](tool::wchars) { failed = true; });
  if (failed || parsed.is_undefined()) return false;
  // With nothing to empty, the input is copied byte for byte, sparing its numbers and text a trip
  // through the parser and writer.
  if (!lottie_drop_file_assets(parsed, 0)) {
    out = tool::string(tool::chars(reinterpret_cast<const char*>(json.start), json.length));
    return true;
  }
  bool complete = true;
  tool::ustring written = tool::xjson::emit(parsed, tool::xjson::json_mode, false, &complete);
  // Output that was cut short is refused, not passed on as if it were the whole document.
  if (!complete) return false;
  out = tool::to_utf8_bom(written.to_slice(), false);
  return true;
}

bool lottie_ctl::set_property(tool::wchars key_path, tool::wchars property, const tool::value& value) {
  if (!animation || !element_) return false;
  element_context c(view_, element_);
  // Evaluated once, before the search, so that the kinds are matched against the computed value
  // and not its source form.
  tool::value v = eval_css_value(c, value);
  for (const lottie_property_row& row : lottie_property_rows) {
    // A value of the wrong kind moves on instead of failing, since a later row may share the name:
    // an angle for "trrotation" passes over the number row and lands on the next.
    if (!(property == tool::wchars(row.name, std::char_traits<char16_t>::length(row.name))) ||
        !lottie_kind_fits(row.kind, v))
      continue;
    tool::string path = tool::to_utf8_bom(key_path, false);
    // A render of the next frame may be running on its own task with this same animation, so it
    // has to finish before the animation is changed.
    wait_for_render();
    lottie_apply(*animation, row, std::string(path.c_str(), path.length()), c, v);
    return true;
  }
  return false;
}

// Needs the control attached, as element_ is used unchecked. Children are applied in document
// order.
void lottie_ctl::apply_params() {
  static const uint32_t path_id = attribute_id_of_cstr("path"), prop_id = attribute_id_of_cstr("prop");
  for (int i = 0; i < element_->child_count(); ++i) {
    node_handle n = element_->child(i);
    if (!n->is_element()) continue;
    auto* param = static_cast<element*>(n.ptr());
    tool::ustring path, prop, text;
    // A PARAM counts only with all three of path, prop and value; others are passed over.
    if (param->tag_id() != tag::id_param || !param->attributes.try_get(path_id, path) ||
        !param->attributes.try_get(prop_id, prop) || !param->attributes.try_get(attribute::id_value, text))
      continue;
    element_context c(view_, element_);
    // The result is ignored on purpose of the loop: a value that does not parse or fit leaves the
    // other PARAMs to be applied.
    if (tool::value v; parse_css_value(c, text.to_slice(), v)) set_property(path.to_slice(), prop.to_slice(), v);
  }
}

}  // namespace html::behavior
