// Fuzzes the names of class event methods ("on click at button.ok"): the input as UTF-16 text
// is split into its event part and selector, which must lie inside the name, the event part
// never empty; both parts then make a listener record, as delivery does.
#include <cstdint>
#include <cstdlib>

#include "html/view/subscription.h"
#include "xdomjs/runtime/class_method_names.h"

namespace {

bool inside(tool::wchars part, tool::wchars whole) {
  return part.empty() || (part.start >= whole.start && part.start + part.length <= whole.start + whole.length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tool::ustring text;
  for (size_t i = 0; i + 1 < size; i += 2) text += char16_t(data[i] | data[i + 1] << 8);
  tool::wchars name = text.to_slice(), event_name, selector;
  bool method = qjs::split_class_method_name(name, event_name, selector);
  if (method != (name.length >= 3 && name.starts_with(tool::wchars(u"on ")))) abort();
  if (!method) return 0;
  if (!inside(event_name, name) || !inside(selector, name)) abort();
  if (name.length > 3 && event_name.empty()) abort();
  html::subscription pattern(tool::value(), event_name, selector);
  return 0;
}
