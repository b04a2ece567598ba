// What a behavior reads of its element: a setting given as an attribute or as a style variable
// of the same name (with the attr() and parent-attr() forms), and the element the behavior acts
// on ("for" within "at").
#pragma once

#include "tool/text/string.h"
#include "tool/value/value.h"

namespace html {

class element;
class view;

namespace behavior {

// The attribute of that name, else the element's style variable of that name: attr(x) reads the
// setting x of the element (of its owner for a pseudo-element), parent-attr(x) of its parent,
// and what they do not find is the variable's own text. True when found.
bool read_attribute(element* e, tool::chars name, tool::ustring& out);
// The setting as text, empty when absent.
tool::ustring attribute_value(element* e, tool::chars name);
// The setting as a value: an attribute's text read as a value literal (an empty one counts as
// absent), a variable's value as it is; false when absent.
bool read_value_setting(element* e, tool::chars name, tool::value& out);
// The setting as a number: an attribute's text read as a value, a variable's value as it is;
// false when absent or not a number.
bool read_number_attribute(element* e, tool::chars name, double& out);

// attr() and parent-attr() read a setting again, so a variable naming itself (var(x): attr(x))
// would never end: the forms are followed this many levels deep only.
inline constexpr int settings_max_depth = 8;
// The element and name an attr() or parent-attr() variable points at: the element itself (its
// owner for a pseudo-element) or its parent; false for other values and a missing parent.
bool setting_redirect(element* e, const tool::value& var, element*& at, tool::string& name);

// The first element matching the "for" selector within the nearest ancestor matching "at" (the
// document without "at"); the element itself without "for" or a match.
element* resolve_for_target(element* e, view* v);

}  // namespace behavior
}  // namespace html
