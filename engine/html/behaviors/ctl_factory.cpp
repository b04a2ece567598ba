// The registry of behavior factories, shared by every UI thread under one lock.
#include "html/behaviors/ctl_factory.h"

#include "html/view/view.h"
#include "tool/containers/hash_table.h"
#include "tool/lock.h"

namespace html {

namespace {

struct ctl_registry {
  tool::mutex lock;
  tool::hash_table<tool::string, tool::handle<ctl_factory>> factories;
};

ctl_registry& ctl_factories() {
  static ctl_registry* registry = new ctl_registry();
  return *registry;
}

}  // namespace

void register_ctl_factory(tool::chars name, ctl_factory* factory) {
  ctl_registry& r = ctl_factories();
  tool::auto_lock guard(r.lock);
  if (factory) r.factories(tool::string(name)) = factory;
  else r.factories.remove(tool::string(name));
}

ctl_factory* find_ctl_factory(tool::chars name) {
  ctl_registry& r = ctl_factories();
  tool::auto_lock guard(r.lock);
  tool::handle<ctl_factory> f;
  r.factories.find(tool::string(name), f);
  return f.ptr();
}

tool::handle<ctl> create_behavior(view* v, element* e, tool::chars name) {
  if (name.length == 0) return nullptr;
  if (ctl_factory* f = find_ctl_factory(name))
    if (tool::handle<ctl> made = f->create(e)) return made;
  for (view* at = v; at; at = at->get_parent_view())
    if (tool::handle<ctl> made = at->create_behavior(e, name)) return made;
  return nullptr;
}

}  // namespace html
