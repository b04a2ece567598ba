// The first members of the node classes: enough for a page's scripts to write text and add
// elements; the DOM bindings bring the rest.
#pragma once

#include <vector>

#include "quickjs.h"

namespace qjs {

// Node: "textContent".
const std::vector<JSCFunctionListEntry>& node_members();
// Element: "appendChild".
const std::vector<JSCFunctionListEntry>& element_members();

}  // namespace qjs
