// What a behavior reads of its element: a setting given as an attribute or as a style property
// of the same name, and the element the behavior acts on ("for" within "at").
#pragma once

#include "tool/text/string.h"

namespace html {

class element;
class view;

namespace behavior {

// The attribute of that name, else the element's style property of that name; true when found.
bool read_attribute(element* e, tool::chars name, tool::ustring& out);

// The first element matching the "for" selector within the nearest ancestor matching "at" (the
// document without "at"); the element itself without "for" or a match.
element* resolve_for_target(element* e, view* v);

}  // namespace behavior
}  // namespace html
