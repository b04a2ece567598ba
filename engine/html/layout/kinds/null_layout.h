// The class of elements that lay nothing out: their content box takes the size it is given and
// measures nothing inside it.
#pragma once

#include "html/layout/kinds/kind_class.h"

namespace html {

class null_layout : public kind_class<block, kind_null> {
public:
  static const null_layout& instance();
  tool::chars type_name() const override { return tool::chars("html.null_layout"); }
  int layout_for_width(element& e, view* v, int w) const override;
  int layout_for_height(element& e, view* v, int h) const override;
};

}  // namespace html
