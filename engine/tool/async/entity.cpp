// Enlisting an event-loop object in its dispatcher's list, which takes a reference, and reaching
// the loop, which is woken first.
#include "tool/async/entity.h"

#include "tool/async/dispatch.h"

namespace tool::async {

entity::entity(dispatch* dispatcher) : dispatcher_(dispatcher) { enlist(); }

void entity::enlist() {
  dispatch* d = dispatcher_.ptr();
  if (!d || is_linked()) return;
  link_after(d->root());
  add_ref();  // the list's reference
}

entity::~entity() {
  if (is_linked()) unlink();
  weakable::destroy();
}

const void* entity::get_type_id() const { return resource_x<entity>::type_id(); }

bool entity::is_of_type(const void* id) const { return id == entity::get_type_id() || resource::is_of_type(id); }

dispatch* entity::get_dispatcher() const { return dispatcher_.ptr(); }

uv_loop_s* entity::loop() {
  wake();
  dispatch* d = dispatcher_.ptr();
  return d ? d->uv_loop() : nullptr;
}

}  // namespace tool::async
