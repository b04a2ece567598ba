// What a view does by default when the tree asks for an update (restyle or queue it) or an element
// leaves (close its popups, move the hover to the parent, refresh the parent and layer root, and
// take it out of the layer root's positioned members).
#include "html/view/view.h"

#include "gool/resolution_provider.h"
#include "html/behaviors/ctl.h"
#include "html/dom/document.h"
#include "html/layout/layout_data.h"
#include "html/markup/request.h"
#include "html/style/style.h"
#include "html/view/debug_sink.h"
#include "html/view/event.h"

namespace html {

view::view()
    : dips_scaling(gool::default_resolution_provider().is_scaling() ? 1 : 0),
      dispatcher(tool::async::dispatch::current()),
      media_vars(media_vars_provider::get_media_vars()) {}

// Work still queued ends its waiters.
view::~view() { drop_posted_functors(); }

void view::before_final_release() { weakable::destroy(); }

void view::request_update(element* e, int kind) {
  if (!e) return;
  if (!e->is_connected()) {
    e->drop_layout(nullptr);
    e->refresh(nullptr, 0);
    return;
  }
  if (kind == 0 || e->get_document_view() != this) return;
  if (kind == 1)
    e->request_restyle(this);
  else
    queue_update(e, kind);
}

void view::on_element_removed(element* e, bool close_popups) {
  ++removal_count;
  updates.forget(e);
  if (e->has_state(state::owns_popup | state::popup) || close_popups) close_popups_inside(e);
  element* p = e->parent();
  bool live_parent = p && !p->is_disposed();
  if (e->has_state(state::hover) && live_parent) {
    hover_element = p;
    dispatch_hover_leave(e, p);
    dispatch_hover_enter(e, p);
  }
  // Inside a mutation scope over the parent the report waits for the scope's end.
  if (batched_changes == 0 && live_parent && defer_to_mutation_scope(p, 2)) {
    request_element_refresh(p, 2);
    request_update(p, 5);
  }
  element* layer_root = e->layer_root_link();
  if (!layer_root || layer_root->is_disposed()) return;
  request_update(layer_root, 4);
  if (layer_root->has_layout_data() && layer_root->layout->positioned) layer_root->layout->positioned->remove(e);
}




}  // namespace html
