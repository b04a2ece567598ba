// The behaviors the script-enabled view makes itself: the canvas, whose drawing is script's.
#include "xdomjs/runtime/xview.h"
#include "xdomjs/values/canvas.h"

namespace qjs {

tool::handle<html::ctl> xview::create_behavior(html::element* e, tool::chars name) {
  if (name == tool::chars("graphics")) return new canvas(this);
  return html::view::create_behavior(e, name);
}

}  // namespace qjs
