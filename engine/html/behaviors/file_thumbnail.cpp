// Thumbnails arrive on a pool thread, which only posts them to the view: whether the element is
// still attached, and whether the picture is of the request still wanted, is decided on the
// view's thread, where detaching happens.
#include "gool/bitmap.h"
#include "html/behaviors/file_icons.h"
#include "html/dom/element.h"
#include "html/view/view.h"
#include "tool/functor.h"

namespace html::behavior {

class filethumbnail_ctl::receiver : public mswin::load_file_thumbnail_callback {
public:
  receiver(view* v, element* e, filethumbnail_ctl* owner) : view_(v), element_(e), owner_(owner) {}

  // On the pool thread.
  void on_thumbnail(tool::handle<gool::bitmap> picture) override {
    tool::handle<receiver> self(this);
    view_->post_functor(new tool::function_functor([self, picture] { self->arrive(picture.ptr()); }), false);
  }
  // On the view's thread: a request let go of shows nothing.
  void let_go() {
    owner_ = nullptr;
    element_ = nullptr;
  }

private:
  void arrive(gool::bitmap* picture) {
    if (owner_ && element_) owner_->take_thumbnail(view_.ptr(), element_, picture);
  }

  const tool::handle<view> view_;
  element* element_;
  filethumbnail_ctl* owner_;
};

filethumbnail_ctl::~filethumbnail_ctl() { drop_pending(); }

void filethumbnail_ctl::drop_pending() {
  if (pending_) pending_->let_go();
  pending_ = nullptr;
}

// A request still running leaves no "busy" element behind.
void filethumbnail_ctl::detach(view* v, element* e) {
  if (pending_ && e) e->clear_state(v, state::busy);
  drop_pending();
}

void filethumbnail_ctl::load(view* v, element* e) {
  drop_pending();
  image = nullptr;
  if (!v) return;
  pending_ = new receiver(v, e, this);
  tool::handle<mswin::shell_image_task> task(new mswin::shell_image_task(file_name.to_slice(), file_thumbnail_edge(size_code), pending_.ptr()));
  if (!task->start()) {
    drop_pending();
    return;
  }
  e->set_state(v, state::busy);
}

void filethumbnail_ctl::take_thumbnail(view* v, element* e, gool::bitmap* picture) {
  pending_ = nullptr;
  image = picture;
  uint64_t done = state::busy | (picture ? state::invalid : 0);
  e->clear_state(v, done);
  e->refresh(v, 0);
}

}  // namespace html::behavior
