// Dragging an element out: it is painted in its dragged look into a picture that follows the
// pointer, and the window's drag loop takes the data, the picture and the hot spot (the press
// point in the picture). The picture is the border box of an inline element and the box of the
// text of a block. An element too large for a picture is dragged without one. The data takes
// the element's document as its origin, so that a remote page gives no file list. A dragged
// text selection is pictured as the box of its text, drawn with the selection current; a
// dragged image is its own picture.
#include "gool/application.h"
#include "gool/graphics.h"
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/layout/selection_ctx.h"
#include "html/style/style.h"
#include "html/view/clipboard_data.h"
#include "html/view/view.h"

namespace html {

namespace {

// The picture's box in view pixels, and the element that paints it.
gool::rect drag_picture_box(view* v, element* e, element*& painter) {
  painter = e;
  const style* s = e->get_style(v);
  if (!s || s->display != style::display_block) {
    gool::rect box = e->border_box(v);
    gool::point at = e->get_position_in_view(v);
    box.offset(at.x, at.y);
    return box;
  }
  if (element* scope = e->find_focus_scope_ancestor(true)) painter = scope;
  return text_range_rect(v, e->first_caret_position(), e->last_caret_position());
}

tool::handle<gool::bitmap> drag_picture(view* v, element* painter, const gool::rect& box, selection_ctx* selection) {
  gool::application* app = gool::application::current();
  tool::handle<gool::bitmap> picture = app ? app->create_bitmap({box.width(), box.height()}) : nullptr;
  tool::handle<gool::graphics> gx = picture ? app->create_bits_graphics(picture.ptr(), 0) : nullptr;
  if (!gx) return nullptr;
  gool::point at = painter->get_position_in_view(v);
  at.x -= box.left;
  at.y -= box.top;
  selection_ctx* previous = v->current_selection_ctx;
  if (selection) v->current_selection_ctx = selection;
  painter->draw(v, gx.ptr(), at, false);
  v->current_selection_ctx = previous;
  return picture;
}

void take_origin(clipboard::data* data, element* e) {
  if (data->origin.href.is_empty())
    if (document* d = e->get_owner_document()) data->origin = d->get_url();
}

// The window's drag loop with the pointer's shape its own.
bool run_drag_loop(view* v, clipboard::data* data, int32_t& effect, element* source, gool::bitmap* picture,
                   gool::point hot_spot) {
  uint8_t locked = v->cursor_locked;
  v->cursor_locked = 1;
  bool dragged = v->do_drag_drop(data, effect, source, picture, hot_spot);
  v->cursor_locked = locked;
  return dragged;
}

// The drag of the element with its picture (the selection's when one is given).
bool drag_out(view* v, element* e, clipboard::data* data, int32_t& effect, selection_ctx* selection) {
  if (!e || !data) return false;
  element_handle hold(e);
  tool::handle<clipboard::data> keep(data);
  take_origin(data, e);
  e->set_state(v, state::drag_source);
  v->process_pending_updates();
  element* painter = e;
  gool::rect box;
  if (selection) {
    bookmark_range r = selection->normalized_range();
    box = text_range_rect(v, r.start, r.end);
  } else {
    box = drag_picture_box(v, e, painter);
  }
  tool::handle<gool::bitmap> picture = box.is_empty() ? nullptr : drag_picture(v, painter, box, selection);
  e->clear_state(v, state::drag_source);
  v->process_pending_updates();
  if (box.is_empty()) return false;
  gool::point hot_spot{v->mouse_down_pos.x - box.left, v->mouse_down_pos.y - box.top};
  return run_drag_loop(v, data, effect, e, picture.ptr(), hot_spot);
}

}  // namespace

bool view::drag_element(element* e, clipboard::data* data, int32_t& effect) {
  return drag_out(this, e, data, effect, nullptr);
}

bool view::start_image_drag(clipboard::data* data, int32_t& effect, element* root, gool::bitmap* image,
                            gool::point hot_spot) {
  if (!data || !image) return false;
  element_handle hold(root);
  tool::handle<clipboard::data> keep(data);
  if (root) take_origin(data, root);
  return run_drag_loop(this, data, effect, root, image, hot_spot);
}

bool view::drag_selection(element* e, selection_ctx* selection, clipboard::data* data, int32_t& effect) {
  return selection && drag_out(this, e, data, effect, selection);
}

}  // namespace html
