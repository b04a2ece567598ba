// Behaviors made by name: the process-wide registry of factories, and the walk that asks the
// registry, then the view and the views it sits in, for the behavior a "behavior" list names.
#pragma once

#include "html/behaviors/ctl.h"
#include "tool/text/string.h"

namespace html {

class element;
class view;

class ctl_factory : public tool::resource {
public:
  // A new behavior for the element, or null when the factory refuses it.
  virtual tool::handle<ctl> create(element* e) = 0;
};

// Stores the factory under the name, replacing one there; null removes the name.
void register_ctl_factory(tool::chars name, ctl_factory* factory);
ctl_factory* find_ctl_factory(tool::chars name);

// The registry's behavior, else the view's, else its parent views'; null when none makes one.
tool::handle<ctl> create_behavior(view* v, element* e, tool::chars name);

}  // namespace html
