// The ready phase's look at the script classes that styles declare: once the document's scripts
// have run, names that were unknown at the first styling may resolve.
#pragma once

namespace html {

class element;
class view;

// Calls the view's on_element_style_resolved, in document order, for the root and every
// descendant element outside nested documents whose style declares a prototype or aspects.
void announce_script_classes(view* v, element* root);

}  // namespace html
