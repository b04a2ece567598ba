// The end of the outermost batch re-evaluates the window's transparency once.
#include "html/view/view_batch.h"

#include "html/dom/document.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

namespace {

bool batch_needs_transparency(view* v) {
  if (v->get_window_controls_mode() == 1 || v->get_blur_behind() != 0) return true;
  document* d = v->get_document();
  return d && d->get_style(v)->is_see_through();
}

}  // namespace

view_batch::view_batch(view* v) : view_(v) { ++v->batch_count; }

view_batch::~view_batch() {
  if (--view_->batch_count != 0 || view_->is_child_window()) return;
  bool need = batch_needs_transparency(view_.ptr());
  if (need != view_->is_transparent()) view_->set_transparent(need);
  view_->update_rect({});
}

}  // namespace html
