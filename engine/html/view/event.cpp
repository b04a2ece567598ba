// The base event record: construction, copying for clones, destruction order and the accessors
// shared by every kind.
#include "html/view/event.h"

#include <atomic>

#include "html/dom/element.h"
#include "html/view/event_names.h"
#include "html/view/event_proxy.h"

namespace html {

namespace {
std::atomic<uint32_t> last_key_state{0};
}  // namespace

// Relaxed ordering is enough because the word stands alone: a reader needs one whole value, and no
// other memory is published through it.
void record_key_state(uint32_t key_state) { last_key_state.store(key_state, std::memory_order_relaxed); }
uint32_t recorded_key_state() { return last_key_state.load(std::memory_order_relaxed); }

event::event(element* target, int code) : code(code), target(target), flags(int(recorded_key_state())) {}

// A field added to event must be added here by hand, or clones silently get its default.
event::event(const event& from)
    : tool::resource(from),
      tool::weakable(from),
      code(from.code),
      target(from.target),
      data(from.data),
      flags(from.flags),
      status(from.status),
      name(from.name),
      cancelable(from.cancelable) {}

// The members go name, source object, data, target; the weak part is cut last.
event::~event() = default;

void event::detach_script_proxy() {
  // The link is cleared before the call, so a second call finds null and does nothing.
  if (event_proxy* p = std::exchange(script_proxy_, nullptr)) p->on_event_destroyed(*this);
}

// A kind without a reason answers -1, which the cast turns into 0xFFFFFFFF for the lookup.
const event_def* event::find_def() const { return event_def_for(get_group(), get_type(), uint32_t(get_reason())); }

tool::ustring event::get_event_name() const {
  const event_def* row = find_def();
  return row ? tool::ustring(tool::wchars(row->name)) : tool::ustring();
}

bool event::get_event_names(tool::ustring& short_name, tool::ustring& dashed_name) const {
  if (const event_def* row = find_def()) {
    short_name = tool::ustring(tool::wchars(row->name));
    dashed_name = tool::ustring(tool::wchars(row->second_name));
    return true;
  }
  // Reached by kinds that build their own name, such as commands; dashed_name keeps whatever the
  // caller had in it.
  short_name = get_event_name();
  return !short_name.is_empty();
}

tool::ustring event::get_full_name(tool::wchars prefix) const {
  // A sinking exec command named copy, with an empty prefix and the namespace x, gives
  // "~exec:copy.x".
  tool::ustring full(is_sinking() ? tool::wchars(u"~") : tool::wchars());
  full.append(prefix);
  full.append(get_event_name());
  if (!name.is_empty()) {
    full.append(u'.');
    full.append(name);
  }
  return full;
}

bool event::is_for_element(const event_target* part) const {
  // The cast moves the pointer to the base part, so both sides compare as the same type.
  return target && part == static_cast<const event_target*>(target.ptr());
}

}  // namespace html
