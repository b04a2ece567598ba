// The base event record: construction, copying for clones, destruction order and the accessors
// shared by every kind.
#include "html/view/event.h"

#include "html/dom/element.h"
#include "html/view/event_proxy.h"

namespace html {

event::event(element* target, int code) : code(code), target(target) {}

event::event(const event& from)
    : tool::resource(from),
      tool::weakable(from),
      code(from.code),
      target(from.target),
      data(from.data),
      flags(from.flags),
      status(from.status),
      name(from.name) {}

// The members go name, source object, data, target; the weak part is cut last.
event::~event() = default;

void event::detach_script_proxy() {
  if (event_proxy* p = std::exchange(script_proxy_, nullptr)) p->on_event_destroyed(*this);
}

// The event-name table belongs to the view's events; until it is there no event has a table name.
tool::ustring event::get_event_name() const { return {}; }

bool event::get_event_names(tool::ustring& short_name, tool::ustring& dashed_name) const {
  short_name.clear();
  dashed_name.clear();
  return false;
}

tool::ustring event::get_full_event_name(tool::wchars prefix) const {
  tool::ustring full(prefix);
  full.append(get_event_name());
  if (!name.is_empty()) {
    full.append(u'.');
    full.append(name);
  }
  return full;
}

bool event::is_for_element(const event_target* part) const {
  return target && part == static_cast<const event_target*>(target.ptr());
}

}  // namespace html
