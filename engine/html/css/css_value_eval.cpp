// Evaluating a declared value for one element: variable references are replaced by their values
// (or defaults), arrays and calls are rebuilt from evaluated items, and colour and length calls
// are evaluated. Depth and step limits bound cycles and fan-outs of variables.
#include "gool/color_value.h"
#include "html/css/element_context.h"
#include "html/markup/attribute_names.h"
#include "html/style/style_values.h"
#include "tool/text/string_convert.h"
#include "tool/value/value_objects.h"

namespace html {

namespace {

// Turns a declared value into the value one element uses. eval_css_value follows variable
// references first, then eval_rebuilt calls back into it for each item of an array, map or call,
// so nested references are resolved before a colour or length call is computed. The
// element_context carries the shared state: depth rises and falls with the recursion, steps grows
// with each lookup, and find_variable reports a spent limit as "not found".
bool eval_is_call_named(const tool::value& v, const char16_t* name) {
  const tool::function_value* f = v.is_function() ? v.get_function() : nullptr;
  return f && f->name == tool::wchars(name);
}

// Replaces a chain of variable references by the value found, else by the default.
tool::value eval_dereference(element_context& c, tool::value v) {
  tool::string name;
  tool::value fallback;
  while (parse_var_reference(v, name, fallback)) {
    tool::value found;
    // A cycle such as a to b to a ends here: each lookup counts a step until find_variable
    // refuses, and the last reference's default is returned.
    if (!c.find_variable(name, true, found)) return fallback;
    v = found;
    // Keeps the default of this reference from being returned for the next one in the chain.
    fallback.clear();
  }
  return v;
}

tool::value eval_rebuilt(element_context& c, const tool::value& v) {
  if (v.is_array()) {
    tool::value out = tool::value::make_array(0, v.units());
    for (const tool::value& item : v.array_items()) out.push(eval_css_value(c, item));
    return out;
  }
  const tool::function_value* f = v.get_function();
  if (!f) return v;
  auto* rebuilt = new tool::function_value;
  rebuilt->name = f->name;
  for (const auto& item : f->items.items()) {
    tool::value evaluated = eval_css_value(c, item.val);
    if (item.key.is_undefined())
      rebuilt->items.push_value(evaluated);
    else
      rebuilt->items.set(item.key, evaluated);
  }
  if (v.is_map()) return tool::value::make_map(rebuilt);
  tool::value call = tool::value::make_function(rebuilt);
  // The arguments are already evaluated here, so a variable inside the call has become its value.
  if (is_color_function_value(call)) return eval_color_function(c, call);
  if (is_length_function_value(call)) return eval_length_function(c, call);
  return call;
}

}  // namespace

bool element_context::find_variable(const tool::string& name, bool with_style, tool::value& out) const {
  if (!element_) return false;
  element_context& self = const_cast<element_context&>(*this);
  self.read_element = true;
  // The step is counted even when depth refuses the lookup. eval_css_value raises depth before
  // dereferencing, so on the last permitted level variables already read as not found.
  if (++self.steps > step_limit || depth >= depth_limit) return false;
  return element_->resolve_css_variable(view_, attribute_id_of(name), out, with_style ? style_ : nullptr);
}

tool::value eval_css_value(element_context& c, tool::value v) {
  if (c.depth >= element_context::depth_limit) return tool::value();
  ++c.depth;
  v = eval_dereference(c, std::move(v));
  tool::value out = v.is_array() || v.is_map() || v.is_function() ? eval_rebuilt(c, v) : v;
  --c.depth;
  return out;
}

bool is_length_function_value(const tool::value& v) { return eval_is_call_named(v, u"length"); }

// The variable is looked up without the context's style and returned as found, with no further
// evaluation. With w unset, length(w, 10px) gives 10px and length(w) gives undefined.
tool::value eval_length_function(element_context& c, const tool::value& v) {
  if (!is_length_function_value(v)) return v;
  const tool::function_value* f = v.get_function();
  const tool::value& first = f->items.size() ? f->items.value_at(0) : tool::value();
  if (!first.is_string()) return tool::value();
  tool::string name;
  tool::wide_to_ansi(name, first.get_chars());
  tool::value found;
  if (c.find_variable(name, false, found)) return found;
  return f->items.size() > 1 ? f->items.value_at(1) : tool::value();
}

length length_from_value_in(element_context& c, const tool::value& v) {
  length l;
  l.from_value(is_length_function_value(v) ? eval_length_function(c, v) : v, length::mode_number);
  return l;
}

gool::argb color_from_value(element_context& c, tool::value v) {
  if (is_color_function_value(v)) v = eval_color_function(c, v);
  return gool::resolve_color(value_to_color_ref(v));
}

}  // namespace html
