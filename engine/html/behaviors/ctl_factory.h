// Behaviors made by name: the factory of one control kind, the process-wide registry of
// factories, and the walk that asks the registry, then the view and the views it sits in, for
// the behavior a "behavior" list names.
#pragma once

#include "html/behaviors/ctl.h"
#include "tool/lock.h"
#include "tool/text/string.h"

namespace html {

class element;
class view;

class ctl_factory : public tool::resource {
public:
  explicit ctl_factory(tool::chars behavior_name = {}) : name(behavior_name) {}
  // A new behavior for the element, or null when the factory refuses it.
  virtual tool::handle<ctl> create(element* e) = 0;

  // The registry's slot for the name: null when the name is absent and insert is clear, else
  // the slot (a new empty one when absent). Callers hold registry_lock(); a slot stays valid
  // until the next insertion.
  static tool::handle<ctl_factory>* registry_slot(tool::chars name, bool insert);
  // Lookups run on every UI thread, registration on the one that builds the application.
  static tool::mutex& registry_lock();

  // The behavior name the factory was made for; its controls answer it as theirs.
  tool::string name;
};

// Stores the factory under the name, releasing a different one there; null removes the name.
void register_ctl_factory(tool::chars name, ctl_factory* factory);
tool::handle<ctl_factory> find_ctl_factory(tool::chars name);

// The registry's behavior, else the view's, else its parent views'; null when none makes one.
tool::handle<ctl> create_behavior(view* v, element* e, tool::chars name);

// The factory of a control kind whose constructor takes the factory's name.
template <class Control>
class named_ctl_factory : public ctl_factory {
public:
  using ctl_factory::ctl_factory;
  tool::handle<ctl> create(element*) override { return new Control(name); }
};

// Registers a new factory of that class, made for the name, under the name.
template <class Factory>
void register_factory_of(const char* name) {
  register_ctl_factory(tool::chars(name), new Factory(tool::chars(name)));
}

template <class Control>
void register_named_factory(const char* name) {
  register_factory_of<named_ctl_factory<Control>>(name);
}

// A family of controls registers by name: each row names a control and the maker of its factory.
struct factory_row {
  const char* name;
  void (*register_factory)(const char* name);
};
// Runs the maker of the row of that name, when the family has one.
void register_factory_row(tool::slice<factory_row> rows, const char* name);

}  // namespace html
