// The pending requests of a view and its network loader. Aborting them posts their
// completions; a loader, once made, stays with the view whatever engine option 18 says later.
#include "html/view/pump.h"

#include "api/engine_options.h"
#include "html/markup/request.h"
#include "html/view/view.h"

namespace html {

pump::~pump() { abort_pending_requests(); }

void pump::send_network_request(request* r) {
  tool::handle<inet_client> chosen;
  {
    tool::auto_lock guard(pending_lock);
    if (!loader && accepting) loader = make_network_loader(engine_api::get_engine_option(engine_api::option::network_loader));
    chosen = loader;
  }
  if (!chosen) {
    r->fail(-1);
    return;
  }
  r->attach_view(static_cast<view*>(this));
  chosen->send(this, r);
}

void pump::abort_pending_requests() {
  tool::auto_lock guard(pending_lock);
  tool::array<tool::weak_handle<request>> pending = std::move(pending_requests);
  for (const tool::weak_handle<request>& slot : pending) {
    // A loader may be dropping the last reference meanwhile: a dying request is left alone.
    tool::handle<request> alive;
    slot.with_target([&](request* r) {
      if (!r->try_add_ref()) return;
      alive = r;
      r->release();
    });
    if (alive) alive->abort();
  }
  accepting = false;
  loader.reset();
}

}  // namespace html
