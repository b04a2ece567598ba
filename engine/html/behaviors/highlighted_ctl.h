// The highlighter: the control a view moves from element to element to mark one of them for
// debugging and inspection. It tiles the built-in highlight picture over the element's border
// box and leaves the element's own foreground to be drawn as ever.
#pragma once

#include "gool/image.h"
#include "html/behaviors/ctl.h"
#include "tool/weak.h"

namespace html {
class element;
}  // namespace html

namespace html::behavior {

class highlighted_ctl final : public ctl {
public:
  tool::string get_name() const override { return "highlighter"; }
  int get_type() const override { return 1; }
  bool is_atomic(const element*) const override { return false; }
  bool attach(view*, element* e) override;
  void detach(view*, element*) override { target.reset(); }
  bool draw_foreground(view* v, gool::graphics* gx, element* e, gool::point origin) override;

  // The highlighted element, or null when it is gone.
  element* get_target() const { return target.ptr(); }

private:
  // Read on first use and kept; asked for again while it cannot be read.
  tool::handle<gool::image> image;
  tool::weak_handle<element> target;
};

}  // namespace html::behavior
