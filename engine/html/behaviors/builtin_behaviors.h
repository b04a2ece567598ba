// The built-in behavior factories, registered once per process in one fixed order (the names
// markup and style use); each control's issue fills its row with the maker of its factory.
#pragma once

#include "tool/text/slice.h"

namespace html {

struct builtin_behavior {
  const char* name;
  // Makes the factory and stores it in the behavior registry under its name; null while the
  // control is not built.
  void (*register_factory)(const char* name);
};

// The rows in registration order.
tool::slice<builtin_behavior> builtin_behaviors();

// Once per process: the key-code table, then every factory in order. True
// when this call did the registration.
bool register_builtin_behaviors();

// Whether the registration has run (tests).
bool builtin_behaviors_registered();

}  // namespace html
