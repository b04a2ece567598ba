// The layout factory's list building, shared with the document's root layout: the layout
// children of an owner from its leading inline run and the nodes after it.
#pragma once

#include "html/dom/element.h"

namespace html {

class block_layout_data;

// Empties the owner's layout children, then appends, in order, each inline run that is not all
// collapsible (wrapped into an anonymous "TEXT" block unless it is one inline-block) and each
// displayed element between the runs.
void factory_fill(view* v, element* owner, block_layout_data& data, tool::slice<node_handle> run,
                  tool::slice<node_handle> nodes, bool strict);

// The inline run without its leading blank text before other content, where the style's white
// space collapses: the run the owner's flow is made of.
tool::slice<node_handle> factory_flow_run(const style* s, tool::slice<node_handle> run);

}  // namespace html
