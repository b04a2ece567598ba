// The classes "Node", "Text" and "Comment", made in each document context before the element
// classes: prototypes, constructors (whose objects hold no node), members and Node's constants.
#pragma once

#include "quickjs.h"

namespace qjs {

void init_node_class(JSContext* ctx);

}  // namespace qjs
