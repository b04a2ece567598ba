// Declared values into a computed style, and computed properties back out as values: the
// dispatcher that the property bags, the style-sheet parser and the animators call, and the
// reader that scripts, the embedding interface and the style description use.
#pragma once

#include <cstdint>

#include "tool/text/slice.h"
#include "tool/value/value.h"

namespace html {

class context;
class style;
class style_bag;

// Writes the fields the property controls; false when the declaration is refused. A value
// list (an array of units 4) stands for its items; "initial" puts the fields back.
bool set_style_property(context* ctx, style& target, uint32_t id, tool::slice<tool::value> values, style_bag* scope);
// The property as a value; undefined when not set, or for ids without a reader.
tool::value get_style_property(const style& s, uint32_t id);
// By name: a registered property, or a variable when the name starts with "-".
tool::value get_style_property_by_name(const style& s, tool::chars name);

}  // namespace html
