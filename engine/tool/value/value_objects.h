// The counted objects behind array values (type 9) and behind map and function values
// (types 10 and 11). Each is created with count 0 and handed to one value first.
#pragma once

#include "tool/containers/array.h"
#include "tool/containers/dictionary.h"
#include "tool/memory.h"
#include "tool/resource.h"
#include "tool/text/string.h"
#include "tool/value/value.h"

namespace tool {

class array_value : public resource, public memory::pooled_object {
public:
  array<value> items;
};

// A named call with parameters; a map is one without a name. Named items are {key, value},
// positional ones {undefined, value}.
class function_value : public resource, public memory::pooled_object {
public:
  // The value stored under the symbol name; undefined when there is none.
  value get_named_arg(wchars name) const;

  ustring name;
  dictionary<value, value> items;
};

}  // namespace tool
