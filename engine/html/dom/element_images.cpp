// What an element does when an image it may show arrives, and when a request made for it
// finishes: both are passed on to its behaviors.
#include "gool/image.h"
#include "html/behaviors/ctl.h"
#include "html/dom/element.h"
#include "html/dom/element_class.h"
#include "html/dom/image_rec.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

void element::on_image_changed(view* v, const image_ref& img) {
  klass().on_image_loaded(*this, v, img);
  gool::image* changed = img.get_image();
  // An element not styled yet shows no image: its style, when computed, takes the loaded one.
  bool styled = !used_style->is_placeholder();
  if (changed && styled && (changed == foreground_image(v) || changed == background_image(v))) request_update(v, 2);
  visit_behaviors(behaviors, [&](ctl* b) {
    b->on_image_changed(v, this, img);
    return false;
  });
}

void element::on_request_complete(view* v, request* r) {
  if (v) v->notify_data_arrived(this, r);
}

}  // namespace html
