// new Image(element, ...): the element drawn into a bitmap with its border box at the top left,
// laid out at the asked size for the picture and back at its own afterwards, shrunk to the
// target size when one is given. The snapshot does not follow later changes of the element;
// one taken inside a painter of the element or a descendant draws without script painters.
#include <algorithm>

#include "gool/application.h"
#include "gool/graphics.h"
#include "html/dom/element.h"
#include "html/view/view.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/values/element_painter.h"
#include "xdomjs/values/image_members.h"
#include "xdomjs/values/paint_graphics_scope.h"

namespace qjs {
namespace {

// Lays the element out at its border-box size for the snapshot, and back when it goes.
class snapshot_layout {
public:
  snapshot_layout(html::view* v, html::element* e, gool::size asked) : view_(v), element_(e) {
    gool::rect box = e->border_box(v);
    own_ = {box.width(), box.height()};
    changed_ = asked != own_;
    if (!changed_) return;
    // Its intrinsic sizes against its parent first, as the parent's layout would have them.
    if (e->parent()) {
      e->get_min_content_width(v);
      e->get_max_content_width(v);
    }
    e->measure_intrinsic_widths(v);
    e->layout_outer_width(v, asked.width);
    e->layout_outer_height(v, asked.height);
  }
  ~snapshot_layout() {
    if (changed_) {
      element_->layout_outer_width(view_, own_.width);
      element_->layout_outer_height(view_, own_.height);
    }
    element_->drop_intrinsic_sizes();
  }
  snapshot_layout(const snapshot_layout&) = delete;
  snapshot_layout& operator=(const snapshot_layout&) = delete;

private:
  html::view* view_;
  html::element* element_;
  gool::size own_;
  bool changed_ = false;
};

}  // namespace

gool::sizef element_snapshot_size(html::view* v, html::element* e) {
  e->update_state_styles(v);
  ensure_element_layout(e, v);
  gool::rect box = e->border_box(v);
  return {float(box.width()), float(box.height())};
}

tool::handle<gool::bitmap> snapshot_element(html::view* v, html::element* e, gool::sizef layout, gool::sizef target,
                                            gool::argb color) {
  html::element_handle hold(e);
  gool::size asked{int(layout.width), int(layout.height)};
  snapshot_layout relaid(v, e, asked);
  float ratio = 1;
  if (target != layout && target.width > 0 && target.height > 0)
    ratio = std::min(target.width / layout.width, target.height / layout.height);
  gool::size side{int(layout.width * ratio), int(layout.height * ratio)};
  if (side.width < 1 || side.height < 1) throw om::range_error("dimensions are less or equal to zero");
  gool::application* app = gool::application::current();
  tool::handle<gool::bitmap> b = app ? app->create_bitmap(side) : nullptr;
  if (!b) throw om::range_error("dimensions are too large");
  b->fill(color);
  b->scale_x = b->scale_y = ratio;
  tool::handle<gool::graphics> gx = app->create_bits_graphics(b.ptr(), gool::application::keep_bitmap_content);
  if (!gx) return b;
  // Drawn where it is in the view, moved so that its border box starts at the top left.
  nested_drawing_scope without_painters(e);
  paint_graphics_scope painting(v, gx.ptr());
  gool::point at = e->get_position_in_view(v);
  gool::rect box = e->border_box(v);
  gx->clip_box = {0, 0, asked.width, asked.height};
  gx->set_offset({-(at.x + box.left), -(at.y + box.top)});
  if (ratio != 1) gx->scale({ratio, ratio}, {float(at.x + box.left), float(at.y + box.top)});
  e->draw_to(v, gx.ptr(), at, true);
  return b;
}

}  // namespace qjs
