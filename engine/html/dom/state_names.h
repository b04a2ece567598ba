// The names of the element state bits: the pseudo-class that matches each bit and the property
// of the script state object that reads it; and the narrow name constants, built at start-up,
// against which the selector parser compares the state and pseudo-class names it reads.
#pragma once

#include <cstdint>

#include "tool/text/slice.h"
#include "tool/text/string.h"

namespace html {

struct state_name {
  // The pseudo-class, or null for a bit that no selector names.
  const char* css;
  // A second pseudo-class spelling of the same bit, or null.
  const char* css_alias;
  // The script state property, or null for a bit that scripts do not see by name.
  const char* script;
};

// The names of state bit 0 to 63; every field is null for a bit without a name.
const state_name& state_name_of(unsigned bit);

// The state and pseudo-class names in the order the selector parser lists them.
enum class pseudo_class : uint32_t {
  link, hover, active, visited, focus, owns_focus, tab_focus, popup, current, checked, selected,
  unchecked, disabled, expanded, collapsed, incomplete, invalid, animating, focusable, read_only,
  readonly, empty, anchor, synthetic, owns_popup, node, busy, not_, root, window_root, blur_behind,
  has_child, has_children, has_child_of_type, has_children_of_type, has, only_of_type,
  first_of_type, last_of_type, only_child, drag_over, drop_target, drag_source, drop_marker,
  content_editable, content_non_editable, has_bound_attributes, first_child, last_child, nth_child,
  nth_last_child, rtl, ltr, lang, theme,
  // The pseudo-element names.
  before, after, shade, marker,
  ready,
  count,
};

// The constant of a name; the empty string before start-up and after exit.
const tool::string& pseudo_class_name(pseudo_class which);

// The start-up registration of the name constants.
void build_pseudo_class_names();
void release_pseudo_class_names();

}  // namespace html
