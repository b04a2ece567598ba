// Declaration lists and runtime maps: appending declarations with their summary fields, the
// map's replace-or-remove rule, and the description scripts read.
#include "html/style/style_prop_list.h"

#include <algorithm>
#include <utility>

#include "html/css/style_bag.h"
#include "html/markup/attribute_names.h"
#include "html/markup/css_property_names.h"
#include "html/style/keyword_table.h"
#include "html/style/style.h"
#include "html/style/style_property.h"
#include "tool/text/string_convert.h"
#include "tool/value/value_objects.h"

namespace html {

namespace {

// The properties whose declarations the list summarises.
constexpr uint32_t id_content_isolate = 38;
// This id and the others of the group must match the ids that css_property_names gives these
// properties. The switch in set_property compares against them, so a renumbered property would
// still be appended but would no longer reach its summary field.
constexpr uint32_t id_style_set = 231;
constexpr uint32_t id_style_set_base = 232;
constexpr uint32_t id_appearance = 233;

tool::string narrow_text(const tool::value& v) {
  tool::string out;
  tool::wide_to_ansi(out, v.to_string());
  return out;
}

tool::value symbol(const char16_t* name) { return tool::value::make_symbol(tool::wchars(name)); }

// Appends the declarations in one step of growth.
void move_declarations(tool::array<id_value>& from, tool::array<id_value>& to) {
  // With an empty target, this asks for room for exactly the declarations that follow, so the
  // pushes need no further growth.
  to.reserve(to.length() + from.length());
  for (id_value& d : from) to.push(std::move(d));
  from.clear();
}

}  // namespace

// An earlier declaration of the same id is neither looked for nor replaced. Two calls for one id
// leave two entries, and the later one wins when apply_to runs through them. The summary fields
// follow the latest call in the same way.
bool style_prop_list::set_property(uint32_t id, const tool::value& v, uint8_t which) {
  (which == important_part ? important : properties).push(id_value{id, v});
  switch (id) {
    case id_style_set: style_set = narrow_text(v); break;
    case id_style_set_base: style_set_base = narrow_text(v); break;
    // Any result other than 1 is stored as 0, so the field holds 0, 1 or the 255 that stands for
    // no declaration.
    case id_content_isolate: content_isolate = content_isolate_from_value(v) == 1 ? 1 : 0; break;
    case id_appearance: appearance = appearance_from_value(v); break;
    default: break;
  }
  return true;
}

void style_prop_list::take_declarations(style_prop_list& filled) {
  move_declarations(filled.properties, properties);
  move_declarations(filled.important, important);
  // Most blocks declare no variables and none of the summarised properties.
  if (!filled.vars.is_empty()) vars = std::exchange(filled.vars, {});
  if (!filled.vars2.is_empty()) vars2 = std::exchange(filled.vars2, {});
  if (!filled.style_set.is_empty()) style_set = std::exchange(filled.style_set, {});
  if (!filled.style_set_base.is_empty()) style_set_base = std::exchange(filled.style_set_base, {});
  // Unlike the fields above, these two are taken even when the block declared neither, so a target
  // that already had values would lose them. The exchange also puts the filled list back to "not
  // set", so that the next block read into it doesn't inherit this one's values.
  content_isolate = std::exchange(filled.content_isolate, uint8_t(isolate_not_set));
  appearance = std::exchange(filled.appearance, int32_t(not_set));
}

// The list keeps its variables by name, but the computed style keys them by attribute id, so each
// name is translated on the way.
void style_prop_list::apply_vars(style* target) const {
  for (const auto& v : vars.items()) target->vars.set(attribute_id_of(v.key), v.val);
}

bool style_prop_list::apply_to(context* ctx, style* target, int, bool important_pass) const {
  const tool::array<id_value>& list = important_pass ? important : properties;
  // Only normal declarations are evaluated with the declaring bag as their scope; the important
  // pass hands over null.
  style_bag* scope = important_pass ? nullptr : owner.ptr();
  for (const id_value& d : list) {
    // An array is spread into its items and a single value passes as a slice of one, both without
    // copying. A margin stored as the array (1em, 2em) thus reaches the dispatcher as two values.
    tool::slice<tool::value> values = d.value.is_array() ? d.value.array_items() : tool::slice<tool::value>(&d.value, 1);
    // The result is ignored on purpose of the pass: a refused declaration doesn't stop those after
    // it.
    set_style_property(ctx, *target, d.id, values, scope);
  }
  // The normal pass answers false even when it applied something; only the important pass reports.
  return important_pass && !important.is_empty();
}

void style_prop_list::apply_second_map(context*, style* target) const {
  for (const auto& v : vars2.items()) target->vars2.set(attribute_id_of(v.key), v.val);
}

tool::ustring style_prop_list::to_css_text() const {
  tool::array<char16_t> out;
  for (const id_value& d : properties) {
    tool::string name = css_property_name_of(int32_t(d.id));
    // The step through uint8_t keeps bytes above 127 from being sign-extended: 0xE9 becomes
    // 0x00E9, not 0xFFE9.
    for (char c : name.to_slice()) out.push(char16_t(uint8_t(c)));
    out.append(tool::wchars(u": "));
    out.append(d.value.to_string().to_slice());
    out.append(tool::wchars(u"; "));
  }
  return tool::ustring(out.to_slice());
}

// Both branches go through the virtual set_property, so a runtime map keeps its one-declaration
// rule here too. An empty slice is stored as an empty array.
bool style_prop_list::set_property_values(uint32_t id, tool::slice<tool::value> values, uint8_t which) {
  if (values.length == 1) return set_property(id, values[0], which);
  return set_property(id, tool::value::make_array_of(values, tool::value::list_space_4), which);
}

bool style_prop_list::get_style_set(tool::string& out) const {
  if (style_set.is_empty()) return false;
  out = style_set;
  return true;
}

bool style_prop_list::get_style_set_base(tool::string& out) const {
  if (style_set_base.is_empty()) return false;
  out = style_set_base;
  return true;
}

uint32_t style_prop_list::get_content_isolate(uint32_t& out) const {
  if (content_isolate != isolate_not_set) out = content_isolate;
  return content_isolate;
}

int32_t style_prop_list::get_appearance(uint32_t& out) const {
  if (appearance != not_set) out = uint32_t(appearance);
  return appearance;
}

void set_property_entry(tool::value& map, const tool::string& name, const tool::value& v, bool is_important) {
  tool::value key = tool::value::make_symbol_cstr(name.c_str());
  if (!is_important) return map.set_map_item(key, v);
  auto* call = new tool::function_value();
  call->name = u"!important";
  call->items.push_value(v);
  map.set_map_item(key, tool::value::make_function(call));
}

tool::value style_prop_list::properties_to_value() const {
  tool::value map = tool::value::make_map();
  auto add = [&](const id_value& item, bool is_important) {
    set_property_entry(map, css_property_name_of(int32_t(item.id)), item.value, is_important);
  };
  // Normal declarations go in first, so for a name declared in both parts the important entry
  // replaces the normal one, whichever was declared first.
  for (const id_value& item : properties) add(item, false);
  for (const id_value& item : important) add(item, true);
  return map;
}

void style_prop_list::definition(tool::value& out) const {
  out = tool::value::make_map();
  out.set_map_item(symbol(u"type"), tool::value::make_string(tool::wchars(definition_type())));
  out.set_map_item(symbol(u"properties"), properties_to_value());
}

// An id has at most one entry across both parts. With a normal width of 10, setting an important
// 10 removes the normal entry, appends the important one and returns true; setting the important
// 10 again finds an equal value and returns false.
bool style_prop_map::set_property(uint32_t id, const tool::value& v, uint8_t part) {
  tool::value plain(v);
  plain.materialize();
  tool::array<id_value>& own = part == important_part ? important : properties;
  tool::array<id_value>& other = part == important_part ? properties : important;
  bool moved = false;
  for (size_t i = 0; i < other.length(); ++i)
    if (other[i].id == id) {
      other.remove(i);
      moved = true;
      break;
    }
  for (size_t i = 0; i < own.length(); ++i) {
    if (own[i].id != id) continue;
    if (own[i].value.equals(plain, false)) return moved;
    // The old entry is removed rather than overwritten, so the new one goes to the end of the
    // list. Order matters where properties overlap: a margin set after margin-left is applied
    // after it, even if the map held a margin before.
    own.remove(i);
    if (plain.is_undefined()) return true;
    break;
  }
  // Here the id had no entry in the given part, so an undefined value has changed something only
  // if the other part lost one.
  if (plain.is_undefined()) return moved;
  // The class only rises: removing a declaration or setting an equal value leaves it as it was.
  max_impact = std::max(max_impact, css_property_impact_class(int32_t(id)));
  return style_prop_list::set_property(id, plain, part);
}

}  // namespace html
