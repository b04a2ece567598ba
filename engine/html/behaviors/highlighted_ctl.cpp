// The highlighter holds its element weakly: a deleted element is no longer reported.
#include "html/behaviors/highlighted_ctl.h"

#include "gool/application.h"
#include "gool/graphics.h"
#include "html/dom/element.h"
#include "html/paint/box_paint.h"

namespace html::behavior {

bool highlighted_ctl::attach(view*, element* e) {
  target = e;
  return true;
}

bool highlighted_ctl::draw_foreground(view* v, gool::graphics* gx, element* e, gool::point origin) {
  if (!image) {
    gool::application* app = gx->get_application();
    tool::bytes data = app ? app->get_builtin_resource(u"highlight.png") : tool::bytes();
    if (!data.empty()) image = gool::image::create_from_bytes(data, tool::chars("highlight.png"), nullptr);
  }
  // The box is the element's own, as its other layers take it, and is drawn where they are.
  if (image) gx->tile_image(image.ptr(), paint_moved(e->border_box(v, 0), origin), {0, 0});
  return false;
}

}  // namespace html::behavior
