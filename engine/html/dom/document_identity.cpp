// How a document names and presents itself: its debug name, the language and theme it falls
// back to from its view, whether it takes focus, and whether it runs in debug mode.
#include "html/dom/document.h"

namespace html {

tool::string document::get_debug_name() const {
  // The element's name with its leading word changed: "Element(HTML#a.b)" -> "Document(HTML#a.b)".
  static constexpr tool::chars element_word("Element");
  tool::string name = element::get_debug_name();
  tool::string out("Document");
  out.append(name.to_slice().sub(element_word.length));
  return out;
}

tool::ustring document::get_lang() const {
  tool::ustring own = element::get_lang();
  if (!own.is_empty()) return own;
  view* v = view_link.ptr();
  return v ? v->get_lang() : tool::ustring();
}

tool::ustring document::get_theme() const {
  tool::ustring own = element::get_theme();
  if (!own.is_empty()) return own;
  view* v = view_link.ptr();
  return v ? v->get_theme() : tool::ustring();
}

bool document::is_focusable(view* v) {
  return !has_state(state::never_focusable) && is_visible_up_to(v) && !has_state(state::disabled);
}

bool element::is_debug_mode() const {
  const document* d = get_owner_document();
  if (!d) return false;
  for (;;) {
    if (d->debug_mode) return true;
    element* frame = d->parent();
    if (!frame) break;
    d = frame->get_owner_document();
    // A frame element outside any document.
    if (!d) return false;
  }
  view* v = d->view_link.ptr();
  return v && v->is_debug_mode();
}

}  // namespace html
