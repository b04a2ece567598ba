// UI Automation on the client's side: whether clients listen, and the events raised, each
// with the name its provider reported when it was raised.
#pragma once

#include <string>
#include <vector>

#include "uiautomation.h"

namespace winapi::uia {

struct raised_event {
  EVENTID id;
  std::u16string name;
};

std::vector<raised_event> raised_events();
void clear_raised_events();
void set_clients_listening(bool on);

}  // namespace winapi::uia
