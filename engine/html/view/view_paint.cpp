// The view's size and paint entry: a new client size reaches the media variables and the
// document's layout; a paint lays the document out when it must and draws it on the surface of
// the paint in progress.
#include <utility>

#include "gool/graphics.h"
#include "html/dom/document.h"
#include "html/layout/layout_data.h"
#include "html/view/view.h"

namespace html {

// A size with a zero side is still recorded and reported, but leaves the media variables and the
// layout as they were. The old busy_state is put back at the end rather than cleared, so a call
// nested in other busy work does not end that work's mark.
void view::on_size(gool::size size) {
  int32_t saved_busy = busy_state;
  busy_state = 1;
  client_size = size;
  on_size_notify(size);
  document* d = get_document();
  if (d && size.width > 0 && size.height > 0) {
    gool::pointf dips{float(size.width), float(size.height)};
    // The media variables count in dips when scaling is on: at 150 percent, 1200 pixels wide
    // becomes 800.
    if (uses_dips_scaling()) dips = pixels_to_dips_f(dips);
    media_vars.set(tool::ustring(u"width"), tool::value::make_length(dips.x, tool::value::unit_px));
    media_vars.set(tool::ustring(u"height"), tool::value::make_length(dips.y, tool::value::unit_px));
    media_changed(false);
    if (restyle_on_resize != 0 && restyle_on_resize != 255 && restyle_on_resize != -1) d->invalidate_style(this, false);
    layout_document(true);
    move_child_windows();
  }
  update_rect({});
  busy_state = saved_busy;
}

void view::layout_document(bool force) {
  document* d = get_document();
  gool::size size = get_client_size();
  if (!d || size.width <= 0 || size.height <= 0) return;
  element_handle hold(d);
  // An unset minimum width means the layout data exists but holds no finished layout, so an equal
  // size alone does not permit skipping.
  bool valid = d->has_layout_data() && d->layout->min_content_width != layout_data::unset;
  if (!force && valid && laid_out_size == size) return;
  d->layout_as_root(this, size);
  laid_out_size = size;
}

void view::update(bool paint_now) {
  // Pending updates come first, so that the layout check below sees what they changed.
  updates.flush(this);
  layout_document(false);
  if (paint_now) update_now();
}

bool view::is_root_element_of(gool::graphics* gx, element* e) {
  return e->is_popup_root() && gx->drawn_root && gx->drawn_root == get_root_element();
}

void view::paint(element* e, bool with_popups) {
  if (visibility_state == 0 || visibility_state == 255) {
    visibility_state = 1;
    on_visibility_changed(true);
  }
  document* d = get_document();
  gool::graphics* gx = paint_graphics();
  if (!d || !gx) return;
  tool::handle<gool::graphics> hold_graphics(gx);
  element_handle hold(d);
  // Put back at the end, so a paint nested on the same surface leaves the outer paint's root in
  // place for is_root_element_of.
  const element* saved_root = std::exchange(gx->drawn_root, d);
  updates.flush(this);
  layout_document(false);
  element* target = e ? e : d;
  target->draw(this, gx, target->get_position_in_view(this), true);
  if (with_popups) draw_inline_popups(gx);
  gx->drawn_root = saved_root;
}

}  // namespace html
