// A @mixin definition: a named group of declarations with parameters, applied by name inside
// declaration blocks, where the bound arguments replace the parameter names in its values.
#pragma once

#include <utility>

#include "tool/containers/array.h"
#include "tool/containers/hash_table.h"
#include "tool/resource.h"
#include "tool/text/string.h"
#include "tool/value/value.h"

namespace html {

using value_list = tool::array<tool::value>;

class mixin : public tool::resource {
public:
  struct declaration {
    tool::string property;
    value_list values;
  };

  tool::chars get_type_name() const override { return tool::chars("html.mixin"); }

  tool::ustring name;
  tool::array<tool::ustring> parameters;
  tool::array<declaration> declarations;
};

// Parameter names bound to argument values for one application of a mixin.
using parameter_table = tool::hash_table<tool::ustring, tool::value>;

// A copy of the value in which every bare name bound in the table is replaced by its value,
// inside arrays, maps and function calls too; strings and other values are copied as they are.
tool::value substitute_parameters(const tool::value& v, const parameter_table& parameters);

}  // namespace html
