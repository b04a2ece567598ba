// The device table, behind one lock.
#include "setupapi/devices.h"

#include <mutex>

#include "setupapi.h"

// Holds the process-wide device list, which starts with one keyboard; readers copy it whole and
// writers replace it whole under the lock, so a reader gets the old list or the new one, never a
// mix.
const GUID GUID_DEVCLASS_KEYBOARD = {0x4D36E96B, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};

namespace winapi::setupapi {

namespace {

std::mutex devices_lock;

std::vector<device>& table() {
  static std::vector<device> list{{GUID_DEVCLASS_KEYBOARD, u"ACPI\\PNP0303\\4&1D401FB5&0"}};
  return list;
}

}  // namespace

std::vector<device> devices() {
  std::lock_guard<std::mutex> guard(devices_lock);
  return table();
}

void set_devices(std::vector<device> list) {
  std::lock_guard<std::mutex> guard(devices_lock);
  table() = std::move(list);
}

}  // namespace winapi::setupapi
