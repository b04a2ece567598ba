// The built-in look of every tag: one declaration list per tag of the registry, applied before
// any style sheet. The lists are declared values, as a style sheet would give them.
#pragma once

#include <cstdint>

namespace html {

class style_prop_list;

// Makes the list of every registered tag: its kind's declarations, then its own.
void build_default_tag_styles();
// Adds the kind's declarations; false, with nothing added, for a kind without any.
bool apply_tag_kind_defaults(int32_t kind, style_prop_list& list);
// The declarations every plain SVG shape starts from.
void apply_shape_defaults(style_prop_list& list);

}  // namespace html
