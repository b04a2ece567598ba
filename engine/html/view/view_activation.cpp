// The view hears that its window was activated or deactivated.
#include "html/dom/element.h"
#include "html/view/view.h"

namespace html {

bool view::on_activate(int kind) {
  bool active = kind != 0;
  if (element* root = get_root_element()) {
    if (active) {
      bool laid_out = root->is_layout_valid();
      root->set_state(this, state::owns_focus);
      if (laid_out) update_now();
    } else {
      root->clear_state(this, state::owns_focus);
    }
  }
  update_rect({});
  return false;
}

}  // namespace html
