// The highlighter: the control a view moves from element to element to mark one of them for
// debugging and inspection. It knows the element it is attached to; drawing the mark comes
// with its painting.
#pragma once

#include "html/behaviors/ctl.h"
#include "tool/weak.h"

namespace html {
class element;
}  // namespace html

namespace html::behavior {

class highlighted_ctl final : public ctl {
public:
  tool::string get_name() const override { return "highlighter"; }
  bool attach(view*, element* e) override;
  void detach(view*, element*) override { target.reset(); }

  // The highlighted element, or null when it is gone.
  element* get_target() const { return target.ptr(); }

private:
  tool::weak_handle<element> target;
};

}  // namespace html::behavior
