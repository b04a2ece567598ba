// Element operations that the element's layout class may answer for it: an image element's
// tooltip mode, its image-block test and its value.
#include "html/dom/element.h"
#include "html/dom/element_class.h"

namespace html {

bool element::is_image_block() const { return klass().is_image_block(); }

int element::get_tooltip_mode() const { return klass().tooltip_mode(); }

bool element::set_element_value(view* v, const tool::value& val) {
  bool accepted = false;
  return klass().set_element_value(*this, v, val, accepted) && accepted;
}

bool element::get_element_value(view* v, tool::value& out) { return klass().get_element_value(*this, v, out); }

}  // namespace html
