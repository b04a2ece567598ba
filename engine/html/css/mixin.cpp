// Parameter substitution: the copy is rebuilt where it holds something to substitute; the
// mixin's own values are never changed.
#include "html/css/mixin.h"

#include "tool/value/value_objects.h"

namespace html {

tool::value substitute_parameters(const tool::value& v, const parameter_table& parameters) {
  switch (v.type()) {
    case tool::value::t_string: {
      if (!v.is_symbol()) return v;
      tool::value bound;
      return parameters.find(v.get_chars(), bound) ? bound : v;
    }
    case tool::value::t_array: {
      tool::slice<tool::value> items = v.array_items();
      tool::value copy = tool::value::make_array(items.length, v.units());
      tool::value* to = copy.get_array()->items.data();
      for (size_t i = 0; i < items.length; ++i) to[i] = substitute_parameters(items[i], parameters);
      return copy;
    }
    case tool::value::t_map:
    case tool::value::t_function: {
      const tool::function_value* f = v.get_function();
      if (!f) return v;
      auto* call = new tool::function_value();
      call->name = f->name;
      for (const auto& item : f->items.items()) {
        if (item.key.is_undefined()) call->items.push_value(substitute_parameters(item.val, parameters));
        else call->items.set(item.key, substitute_parameters(item.val, parameters));
      }
      return v.is_map() ? tool::value::make_map(call) : tool::value::make_function(call);
    }
    default: return v;
  }
}

}  // namespace html
