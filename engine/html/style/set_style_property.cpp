// The property dispatcher: evaluates the declared values in the element's context, unpacks
// value lists, handles "initial", and runs the property's row, which writes its fields through
// the row's kind or its own writer.
#include <optional>

#include "html/css/element_context.h"
#include "html/dom/document_context.h"
#include "html/markup/tags.h"
#include "html/style/property_rows.h"
#include "html/style/style.h"
#include "html/style/style_property.h"
#include "html/style/value_parsers.h"
#include "tool/value/value_objects.h"

namespace html {

namespace {

constexpr uint32_t color_property_id = 6;
constexpr gool::color_ref current_color_marker = gool::color_unset + 3;

bool is_value_list(const tool::value& v) { return v.is_array() && v.units() == tool::value::list_space_4; }

// Calls and maps, also inside lists, hold what only the element can evaluate: variables,
// colour functions, length(). A bare currentcolor stays a call: the colour rows resolve it.
bool needs_evaluation(const tool::value& v) {
  if (v.is_array()) {
    for (const tool::value& item : v.array_items())
      if (needs_evaluation(item)) return true;
    return false;
  }
  if (v.is_function()) return !(v.get_function() && v.get_function()->name == tool::wchars(u"currentcolor"));
  return v.is_map();
}

// The declared values evaluated in the context's element (none for other contexts), value
// lists spread into their items.
void evaluate_values(context* ctx, tool::slice<tool::value> values, tool::array<tool::value>& out) {
  element_context* in_element = dynamic_cast<element_context*>(ctx);
  std::optional<element_context> no_element;
  if (!in_element) in_element = &no_element.emplace(nullptr, nullptr);
  for (const tool::value& declared : values) {
    tool::value v = needs_evaluation(declared) ? eval_css_value(*in_element, declared) : declared;
    if (!is_value_list(v)) out.push(std::move(v));
    else
      for (const tool::value& item : v.array_items()) out.push(item);
  }
}

bool is_initial(const tool::value& v) { return v.type() == tool::value::t_null && v.units() == tool::value::null_initial; }

// "initial": the row's fields as a new record has them, then the declarations of the
// property in the built-in list of the context's element's tag.
void reset_row(const property_row& row, style& target) {
  style& fresh = *style::placeholder();
  if (row.reset) return row.reset(target, fresh);
  if (row.int_field) row.int_field(target) = row.int_field(fresh);
  if (row.length_field) row.length_field(target) = row.length_field(fresh);
  if (row.color_field) row.color_field(target) = row.color_field(fresh);
}

void restore_tag_default(context* ctx, style& target, uint32_t id) {
  int32_t tag = ctx ? ctx->get_element_tag() : -1;
  if (tag < 0) return;
  tool::handle<style_prop_list> list = tag_default_style(tag, ctx->wants_exact_tag_style());
  if (!list) return;
  for (const id_value& d : list->properties) {
    if (d.id != id || is_initial(d.value)) continue;
    tool::slice<tool::value> values = d.value.is_array() ? d.value.array_items() : tool::slice<tool::value>(&d.value, 1);
    set_style_property(ctx, target, id, values, nullptr);
  }
}

bool run_row(uint32_t id, const property_row& row, const property_input& in) {
  const tool::value& first = in.item(0);
  switch (row.kind) {
    case row_kind::none: return false;
    case row_kind::keyword_bool: return parse_keyword_value(row.table(), row.int_field(in.target), first);
    case row_kind::keyword_keep: parse_keyword_value(row.table(), row.int_field(in.target), first); return true;
    case row_kind::keyword_set: row.int_field(in.target) = keyword_from_value(row.table(), first); return true;
    case row_kind::length_dip: parse_length_value(row.length_field(in.target), first, length::mode_dip); return true;
    case row_kind::length_number:
    case row_kind::length_new: parse_length_value(row.length_field(in.target), first, length::mode_number); return true;
    case row_kind::length_factor: parse_length_value(row.length_field(in.target), first, length::mode_fraction); return true;
    case row_kind::color: {
      gool::color_ref& c = row.color_field(in.target);
      parse_color_value(c, first);
      if (id == color_property_id && c == current_color_marker) c = gool::color_unset;
      return true;
    }
    case row_kind::opacity: row.int_field(in.target) = parse_opacity_value(first); return true;
    case row_kind::custom: return row.set && row.set(in);
  }
  return false;
}

}  // namespace

bool set_style_property(context* ctx, style& target, uint32_t id, tool::slice<tool::value> values, style_bag* scope) {
  if (!values.length) return true;
  // The common case of final values and no lists needs no copy.
  tool::array<tool::value> flat;
  bool prepare = false;
  for (const tool::value& v : values) prepare |= is_value_list(v) || needs_evaluation(v);
  if (prepare) {
    evaluate_values(ctx, values, flat);
    values = flat.to_slice();
  }
  const property_row& row = property_row_of(id);
  property_input in{target, values, ctx, ctx ? ctx->get_document() : nullptr, scope};
  const tool::value& first = in.item(0);
  if (is_initial(first)) {
    reset_row(row, target);
    restore_tag_default(ctx, target, id);
    return true;
  }
  return run_row(id, row, in);
}

}  // namespace html
