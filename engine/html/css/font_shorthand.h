// The font shorthand: style, weight, size with an optional line height, system font names and
// family names, in any order; and family names joined into one comma-separated text.
#pragma once

#include "tool/text/slice.h"
#include "tool/text/string.h"
#include "tool/value/value.h"

namespace html {

class style;

// Fills the font fields of the style from the items and appends family names to family.
void font_from_values(tool::slice<tool::value> items, style& font, tool::ustring& family);
void join_family_names(tool::slice<tool::value> items, tool::ustring& family);
// "inherit", shared.
const tool::string& inherit_name();

}  // namespace html
