// Fuzzes the event-name grammar: the input as UTF-16 text is parsed, made into a behavior event
// and named again; a name that parsed to a table row must give back a record of that group's
// code, and the full name must end with the namespace.
#include <cstdint>
#include <cstdlib>

#include "html/view/event_behavior.h"
#include "html/view/event_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tool::ustring text;
  for (size_t i = 0; i + 1 < size; i += 2) text += char16_t(data[i] | data[i + 1] << 8);
  html::parsed_event_name parsed = html::parse_event_name(text.to_slice());
  if (parsed.group == -1 && parsed.code != -1) abort();
  tool::handle<html::event_behavior> e = html::make_behavior_event(nullptr, text.to_slice());
  if (e->get_type() != (parsed.code < 0 ? 0 : parsed.code)) abort();
  tool::ustring full = e->get_full_event_name(u"");
  if (!parsed.name_space.is_empty() && !full.to_slice().ends_with(parsed.name_space.to_slice())) abort();
  tool::ustring name, second;
  e->get_event_names(name, second);
  return 0;
}
