// The generated content of an element: its ::before, ::after, ::marker and ::shade elements and
// the text generated for it.
#pragma once

#include "html/dom/element.h"
#include "html/dom/text.h"

namespace html {

class css_content : public tool::resource {
public:
  ~css_content() override;
  // Asks the ::before, ::after and ::marker elements to drop their style resources.
  void drop_styles();

  element_handle before, after, marker, shade;
  tool::handle<text> generated_text;
};

}  // namespace html
