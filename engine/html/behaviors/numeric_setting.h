// A number a behavior reads of its element: an attribute, else a style variable of the same
// name, whose attr() and parent-attr() forms read the named setting of the element or of its
// parent.
#pragma once

#include "tool/text/slice.h"

namespace html {

class element;

namespace behavior {

// True when the setting is present, with its number in value: an attribute's text read as a
// literal (text that is no number gives 0), else the variable's number (0 for a function that
// finds nothing). False, value unchanged, when neither is present.
bool get_numeric_setting(element* e, tool::chars name, double& value);

}  // namespace behavior
}  // namespace html
