// The machine's devices: a class and an instance identifier each, numbered from 1 by their
// place (the device instance handles). A PC keyboard until tests say otherwise.
#pragma once

#include <string>
#include <vector>

#include "windef.h"

namespace winapi::setupapi {

struct device {
  GUID class_guid;
  std::u16string instance_id;
};

std::vector<device> devices();
void set_devices(std::vector<device> list);

}  // namespace winapi::setupapi
