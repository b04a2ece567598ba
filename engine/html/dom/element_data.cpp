// Data arriving for an element that asked for it: each element from the requester up offers
// it to its data-taking behaviors; the first one reached while the request is neither
// handled nor consumed takes the bytes as its content, read as markup under the request's URL
// and origin (a remote page in a frame of a local document keeps its own). The walk is a loop,
// so that depth costs no stack.
#include "html/dom/element.h"
#include "html/markup/request.h"
#include "html/markup/tree_builder.h"
#include "html/view/view.h"

namespace html {

bool element::on_data_arrived(view* v, request* r) {
  if (!v) return false;
  tool::handle<request> keep(r);
  for (element_handle e(this); e; e = e->parent()) {
    v->notify_data_arrived(e.ptr(), r);
    if (request::is_set(r->handled) || request::is_set(r->consumed)) continue;
    r->consumed = 1;
    int32_t result = 0;
    v->insert_html(e.ptr(), r->data_bytes(), replace_content, r->get_effective_url(), result, r->judged_remote);
  }
  return false;
}

}  // namespace html
