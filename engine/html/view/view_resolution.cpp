// The view as the resolution provider of its documents: the screen's resolution, unless one was
// set on the view (its window moved to another screen, or the host forced one).
#include "html/dom/document.h"
#include "html/dom/edit_count.h"
#include "html/view/view.h"

namespace html {

namespace {

int32_t resolution_component(int32_t v, bool x) {
  bool marker = v == view::resolution_unset + 1 || (!x && v == view::resolution_unset);
  return marker ? 0 : v;
}

}  // namespace

void view::set_resolution(int x, int y) {
  dpi_override[0] = x;
  dpi_override[1] = y;
  // Fonts and placements read the resolution.
  note_content_changed();
  if (document* d = get_document()) d->invalidate_style(this, true);
}

gool::point view::get_resolution() {
  if (dpi_override[0] == resolution_unset) return gool::default_resolution_provider().get_resolution();
  return {resolution_component(dpi_override[0], true), resolution_component(dpi_override[1], false)};
}

void view::query_resolution() { gool::default_resolution_provider().query_resolution(); }

void view::reset_resolution() {
  dpi_override[0] = dpi_override[1] = resolution_unset;
  physical_resolution = resolution_unset;
  note_content_changed();
  if (document* d = get_document()) request_update(d, 5);
}

}  // namespace html
