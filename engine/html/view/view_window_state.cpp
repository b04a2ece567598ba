// The window's show state reaches the document as the root's "window-state" attribute, which
// style sheets can select on and the runner reads after loading the main document.
#include "html/dom/document.h"
#include "html/markup/attribute_names.h"
#include "html/view/view.h"

namespace html {

namespace {

const char16_t* window_state_text(int state) {
  switch (state) {
    case 0:
    case 4: return u"hidden";
    case 1: return u"shown";
    case 2: return u"minimized";
    case 3: return u"maximized";
    case 5: return u"full-screen";
    default: return u"";
  }
}

}  // namespace

void view::on_state_change() {
  document* root = get_document();
  if (!root) return;
  close_popups_inside(root);
  // Through the element, so that only a style that selects on the attribute is computed again.
  root->set_attribute(attribute_id_of_cstr("window-state"), tool::ustring(window_state_text(get_window_state())), this);
  if (fits_content) keep_content_min_size();
}

}  // namespace html
