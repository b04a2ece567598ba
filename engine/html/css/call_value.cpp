// Function values with positional arguments.
#include "html/css/call_value.h"

#include "tool/value/value_objects.h"

namespace html {

tool::value make_call_value(const char16_t* name, std::initializer_list<tool::value> args) {
  auto* f = new tool::function_value;
  f->name = name;
  // The arguments keep their order and get no names, so the first is read back as item 0.
  for (const tool::value& a : args) f->items.push_value(a);
  return tool::value::make_function(f);
}

}  // namespace html
