// The testing API of the machine's devices.
#include "setupapi.h"
#include "setupapi/devices.h"
#include "winapi_testing.h"

namespace winapi_testing {

// Builds one keyboard-class device per instance id, in the order given, and hands over the whole
// list at once; the reset does the same with a single id.
void set_keyboard_devices(const std::vector<std::u16string>& instance_ids) {
  std::vector<winapi::setupapi::device> list;
  for (const std::u16string& id : instance_ids) list.push_back({GUID_DEVCLASS_KEYBOARD, id});
  winapi::setupapi::set_devices(std::move(list));
}

void reset_keyboard_devices() { set_keyboard_devices({u"ACPI\\PNP0303\\4&1D401FB5&0"}); }

}  // namespace winapi_testing
