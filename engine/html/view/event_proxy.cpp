// The event side of the script event object: a weak link to the live event and the clone handed
// over when the event dies, or taken at once.
#include "html/view/event_proxy.h"

namespace html {

event_proxy::~event_proxy() { unlink(); }

void event_proxy::unlink() {
  event* e = event_.ptr();
  if (e && e->script_proxy_ == this) e->script_proxy_ = nullptr;
  event_.reset();
}

void event_proxy::attach(event* e) {
  unlink();
  if (held_ != e) held_.reset();  // the kept clone may be the one linked next
  if (!e) return;
  // One script object per event: an earlier one lets go of it.
  if (e->script_proxy_) e->script_proxy_->event_.reset();
  event_ = e;
  e->script_proxy_ = this;
}

event* event_proxy::get_event() const {
  event* e = event_.ptr();
  return e ? e : held_.ptr();
}

void event_proxy::take_copy() {
  event* e = event_.ptr();
  if (!e) return;
  held_ = e->clone();
  if (e->script_proxy_ == this) e->script_proxy_ = nullptr;
}

void event_proxy::hold(tool::handle<event> e) {
  unlink();
  held_ = std::move(e);
}

void event_proxy::on_event_destroyed(event& dying) {
  if (event_.ptr() != &dying) return;
  held_ = dying.clone();
  event_.reset();
}

}  // namespace html
