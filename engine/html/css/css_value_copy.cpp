// Copying value trees member by member; leaves that hold no members are shared as they are.
#include "html/css/css_value_copy.h"

#include "tool/value/value_objects.h"

namespace html {

namespace {

tool::function_value* copy_members(const tool::function_value& from, const named_constants& constants) {
  auto* to = new tool::function_value();
  to->name = from.name;
  for (const auto& item : from.items.items()) {
    tool::value copy = css_value_copy(item.val, constants);
    // An item with an undefined key is positional and is pushed in order; the others are set under
    // their own key, which is passed on as it is, so a key is never replaced by a constant.
    if (item.key.type() == tool::value::t_undefined)
      to->items.push_value(std::move(copy));
    else
      to->items.set(item.key, copy);
  }
  return to;
}

}  // namespace

tool::value css_value_copy(const tool::value& v, const named_constants& constants) {
  if (v.is_symbol()) {
    // A negative index means the name is unbound and stays a symbol. A bound value is returned
    // without another pass through this function, so names inside it are not looked up in turn.
    int64_t at = constants.get_index(v.get_string());
    return at >= 0 ? constants.value_at(at) : v;
  }
  if (v.is_array()) {
    tool::slice<tool::value> items = v.array_items();
    // The units are carried over because they tell slash, space and plain lists apart.
    tool::value out = tool::value::make_array(items.length, v.units());
    tool::array_value* a = out.get_array();
    for (size_t i = 0; i < items.length; ++i) a->items[i] = css_value_copy(items[i], constants);
    return out;
  }
  if (v.is_map() || v.is_function()) {
    tool::handle<tool::function_value> members(copy_members(*v.get_function(), constants));
    return v.is_map() ? tool::value::make_map(members.ptr()) : tool::value::make_function(members.ptr());
  }
  return v;
}

}  // namespace html
