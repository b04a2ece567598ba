// A window that takes its content's size: as wide as its content wants, up to the root's
// "max-width", and as high as the content laid out at that width, on its work area. Measured
// once the document's scripts have filled it, and again for the minimum size when the state or
// resolution changes.
#include <cmath>

#include "html/dom/document.h"
#include "html/view/view.h"

namespace html {

namespace {

// A content taller or wider than the work area would make a minimum the window cannot keep on
// it: the window was cut to the area, and scrolls, so that is its minimum.
void keep_as_min_size(view* v, gool::size client) {
  gool::rect area = v->get_work_area();
  if (area.width() > 0 && area.height() > 0) {
    gool::rect margins = v->get_window_controls_mode() == 0 ? v->get_frame_margins() : gool::rect{};
    client.width = std::min(client.width, area.width() - margins.left - margins.right);
    client.height = std::min(client.height, area.height() - margins.top - margins.bottom);
  }
  gool::pointf dips = v->get_resolution_provider().pixels_to_dips({client.width, client.height});
  v->set_min_size({int(std::lround(dips.x)), int(std::lround(dips.y))});
}

}  // namespace

gool::size view::measure_content_size() {
  document* root = get_document();
  if (!root) return {};
  element_handle hold(root);
  // What scripts put in since the last layout counts.
  updates.flush(this);
  int width = std::min(root->get_max_content_width(this), root->get_max_width(this));
  // The root fills its window: the content's own height at that width is what it asks for.
  root->layout_width(this, width);
  gool::size size{width, root->get_max_content_height(this)};
  layout_document(true);
  return size;
}

void view::fit_window_to_content(int alignment) {
  fits_content = true;
  gool::size client = measure_content_size();
  if (client.width <= 0 || client.height <= 0) return;
  place_window(alignment, &client);
  keep_as_min_size(this, client);
}

void view::keep_content_min_size() { keep_as_min_size(this, measure_content_size()); }

}  // namespace html
