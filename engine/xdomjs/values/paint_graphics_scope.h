// For one script drawing: the surface becomes the view's surface of the paint in progress, and
// the one it replaced comes back when the scope ends.
#pragma once

#include "gool/graphics.h"
#include "html/view/view.h"

namespace qjs {

class paint_graphics_scope {
public:
  paint_graphics_scope(html::view* v, gool::graphics* g) : view_(v) {
    if (v) previous_ = v->exchange_paint_graphics(g);
  }
  ~paint_graphics_scope() {
    if (view_) view_->exchange_paint_graphics(previous_.ptr());
  }
  paint_graphics_scope(const paint_graphics_scope&) = delete;
  paint_graphics_scope& operator=(const paint_graphics_scope&) = delete;

private:
  html::view* view_;
  tool::handle<gool::graphics> previous_;
};

}  // namespace qjs
