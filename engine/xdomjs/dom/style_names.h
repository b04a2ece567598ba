// CSS property names as scripts write them: the CSS form ("background-color") or camel case
// ("backgroundColor"), where every upper-case ASCII letter stands for "-" and its lower case.
#pragma once

#include <cstdint>

#include "tool/text/slice.h"
#include "tool/text/string.h"

namespace qjs {

// The CSS form of a camel-case name; a name already written with dashes passes unchanged.
tool::string css_name_of(tool::chars key);
// The registered property the name gives in either spelling; -1 for none (nothing is added).
int32_t camel_css_property_id(tool::chars key);

}  // namespace qjs
