// Backdrop filters. The backdrop is the subtree of the backdrop root drawn again into a filter
// layer over the area; while it is drawn, elements with backdrop filters (the element itself
// among them) are skipped, so the layer receives only what lies behind.
#include "html/paint/backdrop.h"

#include "gool/graphics.h"
#include "gool/paint_guards.h"
#include "html/dom/element.h"
#include "html/paint/filter_graph.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

element* backdrop_root(view* v, element* e) {
  element* root = v ? v->get_root_element() : nullptr;
  for (element* a = e->get_containing_block(v); a; a = a->get_containing_block(v)) {
    const style* s = a->get_style(v);
    int32_t opacity = s->opacity;
    if (opacity == 0) return nullptr;
    root = a;
    if (s->has_opaque_background() || (opacity >= 1 && opacity <= 254) || filter_v::has_filters(s->filter.ptr()) ||
        filter_v::has_filters(s->backdrop_filter.ptr()))
      break;
  }
  return root;
}

void element::draw_backdrop(view* v, gool::graphics* gx, const gool::rect& area, tool::resource* filters) {
  element* root = backdrop_root(v, this);
  if (!root || !filters || area.is_empty()) return;
  tool::handle<gool::layer_filter> filter(
      new element_layer_filter(v, this, static_cast<filter_v::list_t*>(filters)));
  gx->drawing_backdrop = true;
  {
    gool::layer layer(gx, area, 255, filter.ptr());
    root->draw(v, gx, root->get_position_in_view(v), true);
  }
  gx->drawing_backdrop = false;
}

}  // namespace html
