// The generated pseudo-elements that style and layout code ask an element for.
#include "html/dom/element.h"
#include "html/style/css_content.h"

namespace html {

element* element::get_marker_element() const { return generated_content ? generated_content->marker.ptr() : nullptr; }
element* element::get_shade_element() const { return generated_content ? generated_content->shade.ptr() : nullptr; }

}  // namespace html
