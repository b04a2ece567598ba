// Listener registrations parsed from event names, and the rules that decide which events reach
// them and which of them a removal by name selects.
#include "html/view/subscription.h"

#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/dom/selector_query.h"
#include "html/view/event.h"
#include "html/view/event_behavior.h"
#include "html/view/event_names.h"
#include "tool/text/text_split.h"

namespace html {

namespace {

// Each registration is a set of filters parsed from an event name. Reason, command, custom name
// and namespace filter only when set, while an unset group or code reads as 0. accepts() tests an
// event against them, and find_subscriber_target() then settles which element the handler runs
// for. Removal by name parses the pattern into a subscription too and compares the two with
// matches(), so adding and removing share one syntax.
constexpr int subscription_click_mouse_code = 0xFF;
constexpr int subscription_custom_code = event_behavior::type_custom;

int32_t unset_as_zero(int32_t v) { return v == -1 ? 0 : v; }
// Reasons read 0xFFFFFFFE and 0xFFFFFFFF as 0.
uint32_t reason_word(int32_t r) { return uint32_t(r) >= 0xFFFFFFFEu ? 0 : uint32_t(r); }

// A "click" listener hears the whole click family.
bool listens_to_click_family(const subscription& s) {
  return s.group == event_group::behavior && (s.code == -1 || s.code == 0);
}

bool is_click_family(const event& e) {
  int group = e.get_group();
  int type = e.get_type();
  if (group == event_group::mouse) return type == subscription_click_mouse_code;
  return group == event_group::behavior && (type == 0 || type == 0x80 || type == 0x0B);
}

}  // namespace

subscription::subscription(tool::wchars name) { parse(name); }

subscription::subscription(const tool::value& h, tool::wchars name, tool::wchars sel) : selector(sel), handler(h) {
  parse(name);
}

void subscription::parse(tool::wchars name) {
  parsed_event_name parsed = parse_event_name(name);
  group = parsed.group;
  code = parsed.code;
  reason = parsed.reason;
  // For other codes the parsed name is dropped, or accepts() would compare it with the event's.
  if (group == event_group::behavior && code == subscription_custom_code) event_name = parsed.event_name;
  name_space = parsed.name_space;
  command_name = parsed.command;
  if (parsed.sinking) capture = 1;
}

// True when each non-empty piece of components is in set, in whatever order: "b.a" is contained in
// "a.b.c", "a.d" is not. An empty set contains nothing.
bool namespace_contains(tool::wchars components, tool::wchars set) {
  if (set.empty()) return false;
  tool::tokenizer<char16_t> pieces(components, tool::wchars(u"."));
  for (tool::wchars piece; pieces.next(piece);) {
    if (piece.empty()) continue;
    bool found = false;
    tool::tokenizer<char16_t> members(set, tool::wchars(u"."));
    for (tool::wchars member; !found && members.next(member);) found = member == piece;
    if (!found) return false;
  }
  return true;
}

bool subscription::accepts(const event& e) const {
  if (e.is_handled()) return false;
  // A capture listener hears only the sinking phase, and the others only what is not sinking.
  if (e.is_sinking() != (capture != 0)) return false;
  if (!(listens_to_click_family(*this) && is_click_family(e))) {
    if (unset_as_zero(group) != e.get_group() || unset_as_zero(code) != e.get_type()) return false;
  }
  if (!command_name.is_empty() && command_name != e.get_command_name()) return false;
  if (reason != -1 && reason_word(reason) != reason_word(e.get_reason())) return false;
  if (!event_name.is_empty() && event_name != e.get_event_name()) return false;
  // The event's pieces must be among the listener's, so a listener with a namespace still hears an
  // event whose name is empty.
  if (!name_space.is_empty() && !namespace_contains(e.name.to_slice(), name_space.to_slice())) return false;
  return true;
}

bool subscription::matches(const subscription& pattern) const {
  if (pattern.self_only && !self_only) return false;
  // A pattern of the sinking phase selects only capture listeners.
  if (pattern.capture && !capture) return false;
  // A pattern without a code selects whatever the group and code, leaving the choice to its other
  // parts.
  if (pattern.code != -1) {
    bool family = listens_to_click_family(*this) && pattern.group == event_group::behavior &&
                  (pattern.code == 0 || uint32_t(pattern.code) == 0xFFFFFFFEu);
    int32_t pattern_code = uint32_t(pattern.code) == 0xFFFFFFFEu ? 0 : pattern.code;
    if (!family && (unset_as_zero(group) != pattern.group || unset_as_zero(code) != pattern_code)) return false;
  }
  if (!command_name.is_empty() && command_name != pattern.command_name) return false;
  // A listener for reason 5 is not selected by a pattern without a reason, which reads as 0. The
  // custom name below is looser: it is compared only when both sides have one.
  if (reason != -1 && reason_word(reason) != reason_word(pattern.reason)) return false;
  if (!event_name.is_empty() && !pattern.event_name.is_empty() && event_name != pattern.event_name) return false;
  // A pattern without a namespace selects listeners in all of them; with "a" it selects a listener
  // of "a.b" but not one of "b".
  if (pattern.name_space.is_empty()) return true;
  return !name_space.is_empty() && namespace_contains(pattern.name_space.to_slice(), name_space.to_slice());
}

bool event::find_subscriber_target(const subscription& s, element_handle& current, element* root) const {
  if (!s.accepts(*this)) return false;
  if (s.selector.is_empty()) {
    if (current.ptr() != target.ptr()) current = target;
    return true;
  }
  if (!target) return false;
  element* scope = root ? root : target->get_owner_document();
  // With a selector the handler runs for the nearest match going up from the target, not for the
  // target itself. When nothing matches, current is left alone.
  element* found = closest_matching(scope, target.ptr(), s.selector.to_slice(), 0);
  if (!found) return false;
  current = found;
  return true;
}

// Makes one subscription per word of names. The options hold a flag per byte: capture lowest, then
// once, then passive, with self_only in the upper half. 0x100000100 means once and self_only.
int add_subscriptions(event_target& owner, element* owner_element, const tool::value& handler, tool::wchars names,
                      tool::wchars selector, uint64_t options, uint64_t adding_context, tool::weakable* added_for) {
  int added = 0;
  tool::tokenizer<char16_t> words(names, tool::wchars(u" "));
  for (tool::wchars name; words.next(name);) {
    tool::handle<subscription> s(new subscription(handler, name, selector));
    // Only ever set here, since a sinking name may have set it already.
    if (options & 0xFF) s->capture = 1;
    s->once = (options >> 8) & 0xFF ? 1 : 0;
    s->passive = (options >> 16) & 0xFF ? 1 : 0;
    s->self_only = (options >> 32) ? 1 : 0;
    s->adding_context = adding_context;
    s->weak_slot = added_for;
    if (owner_element) owner_element->note_listener(s->group, s->code);
    owner.listeners().push(tool::handle<tool::resource>(s.ptr()));
    ++added;
  }
  return added;
}

int remove_subscriptions_where(event_target& owner, tool::function_ref<bool(const subscription&)> selected) {
  auto& list = owner.listeners();
  int removed = 0;
  // Goes backwards so that a removal does not shift entries still to be visited. Listeners of
  // other types fail the cast and stay.
  for (size_t i = list.length(); i-- > 0;) {
    auto* s = dynamic_cast<subscription*>(list[i].ptr());
    if (s && selected(*s)) {
      list.remove(i);
      ++removed;
    }
  }
  return removed;
}

int remove_subscriptions(event_target& owner, tool::wchars pattern_name) {
  subscription pattern(pattern_name);
  return remove_subscriptions_where(owner, [&](const subscription& s) { return s.matches(pattern); });
}

int remove_subscriptions_added_by(event_target& owner, uint64_t adding_context) {
  return remove_subscriptions_where(owner, [&](const subscription& s) { return s.adding_context == adding_context; });
}

int remove_subscriptions_for(event_target& owner, const tool::weakable* added_for) {
  // Compares identity only: added_for is not read.
  return remove_subscriptions_where(owner, [&](const subscription& s) { return s.weak_slot.ptr() == added_for; });
}

}  // namespace html
