// The view's ellipsis glyph: a path image of three square dots, drawn in the colour of the
// text it ends.
#include "gool/path_image.h"
#include "html/view/view.h"

namespace html {

namespace {

constexpr const char* view_ellipsis_path =
    "m 43.270863,74.083336 h -1.054195 v -1.152381 h 1.054195 z m -2.883535,0 h -1.054196 v -1.152381 h 1.054196 z "
    "m -2.883536,0 h -1.054196 v -1.152381 h 1.054196 z";

}  // namespace

gool::image* view::get_ellipsis_image() {
  if (!ellipsis_image) ellipsis_image = new gool::path_image(tool::string(view_ellipsis_path));
  return ellipsis_image.ptr();
}

}  // namespace html
