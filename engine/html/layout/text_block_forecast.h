// The paragraphs a root's first layout will make text blocks of, told before it starts: an
// element without a layout yet whose children are all inline content in normal flow, with the
// node list the layout factory will give its flow. Asking changes nothing; elements whose set-up
// changes their children (generated content, editable blocks) or their styles (hidden children)
// are left out, and so are list items, tables, elements of a layout flow of their own and nested
// documents. A forecast can still miss: whoever uses one checks it against the flow as it is
// built.
#pragma once

#include "html/dom/node.h"
#include "tool/function_ref.h"

namespace html {

class element;
class view;

void forecast_text_blocks(view* v, element* root, tool::function_ref<void(element*, tool::slice<node_handle>)> block);

}  // namespace html
