// Fuzzes the event-name grammar and listener subscriptions: the input as UTF-16 text is a
// listener's names, then (after a U+0000) a name for an event and a removal pattern. Each name
// is parsed, made into a behavior event and named again; a name that parsed to a table row
// must give back a record of that group's code, and the full name must end with the namespace.
// Every listener must match the pattern of its own name and hear a behavior or command event of
// its own name; after a removal by the pattern, no listener left matches it.
#include <cstdint>
#include <cstdlib>

#include "html/dom/element.h"
#include "html/view/event_behavior.h"
#include "html/view/event_command.h"
#include "html/view/event_names.h"
#include "html/view/subscription.h"
#include "tool/text/text_split.h"

namespace {

void check_name(tool::wchars text) {
  html::parsed_event_name parsed = html::parse_event_name(text);
  if (parsed.group == -1 && parsed.code != -1) abort();
  tool::handle<html::event_behavior> e = html::make_behavior_event(nullptr, text);
  if (e->get_type() != (parsed.code < 0 ? 0 : parsed.code)) abort();
  tool::ustring full = e->get_full_name(u"");
  if (!parsed.name_space.is_empty() && !full.to_slice().ends_with(parsed.name_space.to_slice())) abort();
  tool::ustring name, second;
  e->get_event_names(name, second);
}

// An event of the listener's own name, when the name makes one this check can build: a behavior
// event (of any reason) or a command.
tool::handle<html::event> event_named(tool::wchars text, const html::parsed_event_name& parsed) {
  if (parsed.sinking || parsed.reason != -1) return nullptr;
  if (parsed.group == html::event_group::behavior) {
    tool::handle<html::event_behavior> e = html::make_behavior_event(nullptr, text);
    e->name = parsed.name_space;
    return e;
  }
  if (parsed.group == html::event_group::command) {
    tool::handle<html::event_command> e(new html::event_command(nullptr, parsed.code));
    e->command_name = parsed.command;
    e->name = parsed.name_space;
    return e;
  }
  return nullptr;
}

void check_listener(tool::wchars text) {
  tool::handle<html::subscription> s(new html::subscription(tool::value(), text, tool::wchars()));
  html::subscription own(text);
  if (!s->matches(own)) abort();
  html::parsed_event_name parsed = html::parse_event_name(text);
  if (tool::handle<html::event> e = event_named(text, parsed); e && !s->accepts(*e)) abort();
}

class listener_owner : public html::event_target {};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tool::ustring text;
  for (size_t i = 0; i + 1 < size; i += 2) text += char16_t(data[i] | data[i + 1] << 8);
  tool::wchars all = text.to_slice();
  int64_t cut = all.index_of(u'\0');
  tool::wchars names = cut < 0 ? all : all.head(size_t(cut));
  tool::wchars pattern = cut < 0 ? tool::wchars() : all.sub(size_t(cut) + 1);
  check_name(names);
  check_name(pattern);
  tool::tokenizer<char16_t> words(names, tool::wchars(u" "));
  for (tool::wchars name; words.next(name);) check_listener(name);
  listener_owner owner;
  html::add_subscriptions(owner, nullptr, tool::value::make_int(1), names, tool::wchars(), 0);
  tool::handle<html::event_behavior> e = html::make_behavior_event(nullptr, pattern);
  for (const tool::handle<tool::resource>& r : owner.listeners()) static_cast<html::subscription*>(r.ptr())->accepts(*e);
  html::remove_subscriptions(owner, pattern);
  html::subscription removal(pattern);
  for (const tool::handle<tool::resource>& r : owner.listeners())
    if (static_cast<html::subscription*>(r.ptr())->matches(removal)) abort();
  return 0;
}
