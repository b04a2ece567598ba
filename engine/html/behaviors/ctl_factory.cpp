// The registry of behavior factories, shared by every UI thread under one lock.
#include "html/behaviors/ctl_factory.h"

#include "html/view/view.h"
#include "tool/containers/hash_table.h"

namespace html {

namespace {

using factory_table = tool::hash_table<tool::string, tool::handle<ctl_factory>>;

factory_table& ctl_factories() {
  // Allocated once and never deleted, so lookups during program exit still find a live table. The
  // function takes no lock itself; callers hold registry_lock().
  static factory_table* registry = new factory_table(32);
  return *registry;
}

}  // namespace

tool::mutex& ctl_factory::registry_lock() {
  static tool::mutex* lock = new tool::mutex();
  return *lock;
}

tool::handle<ctl_factory>* ctl_factory::registry_slot(tool::chars name, bool insert) {
  factory_table& t = ctl_factories();
  int64_t index = t.get_index(tool::string(name), insert);
  return index < 0 ? nullptr : &t[size_t(index)];
}

void register_ctl_factory(tool::chars name, ctl_factory* factory) {
  // Declared before the guard, so it is destroyed after the lock is released; it also keeps the
  // factory referenced throughout the call.
  tool::handle<ctl_factory> keep(factory);
  tool::auto_lock guard(ctl_factory::registry_lock());
  if (!factory) {
    ctl_factories().remove(tool::string(name));
    return;
  }
  tool::handle<ctl_factory>* slot = ctl_factory::registry_slot(name, true);
  if (slot->ptr() != factory) *slot = factory;
}

tool::handle<ctl_factory> find_ctl_factory(tool::chars name) {
  tool::auto_lock guard(ctl_factory::registry_lock());
  tool::handle<ctl_factory>* slot = ctl_factory::registry_slot(name, false);
  // The handle is copied while the lock is held, so the factory stays alive for the caller even if
  // another thread replaces or removes it.
  return slot ? *slot : tool::handle<ctl_factory>();
}

void register_factory_row(tool::slice<factory_row> rows, const char* name) {
  for (const factory_row& row : rows)
    if (tool::chars(row.name) == tool::chars(name)) row.register_factory(name);
}

// The registry lock is already released when create runs. A factory may refuse: "custom-video"
// returns null for an element without a document view, and the search then moves on to v and its
// parents. With a null v only the registry is asked.
tool::handle<ctl> create_behavior(view* v, element* e, tool::chars name) {
  if (name.length == 0) return nullptr;
  if (tool::handle<ctl_factory> f = find_ctl_factory(name))
    if (tool::handle<ctl> made = f->create(e)) return made;
  for (view* at = v; at; at = at->get_parent_view())
    if (tool::handle<ctl> made = at->create_behavior(e, name)) return made;
  return nullptr;
}

}  // namespace html
