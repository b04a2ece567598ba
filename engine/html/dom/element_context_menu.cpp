// A context menu that the element's style names by URL: loaded now, parsed into an element of
// its own and kept by the document while it floats.
#include "html/dom/document.h"
#include "html/markup/request.h"
#include "html/view/event.h"
#include "html/view/view.h"

namespace html {

element* element::get_context_menu(view* v, tool::chars url, event& e) {
  document* d = get_owner_document();
  if (!d || !v) return nullptr;
  tool::handle<request> r(new request(url, request::document_data));
  r->requester = this;
  if (!v->load_request_sync(r.ptr(), true) || !r->ok || r->data_bytes().empty()) return nullptr;
  element_handle menu;
  if (!v->parse_element(r->data_bytes(), menu)) return nullptr;
  menu->state |= state::synthetic;
  e.set_source(menu.ptr());
  v->dismiss_popups();
  d->adopt_floating_element(menu.ptr());
  return menu.ptr();
}

}  // namespace html
