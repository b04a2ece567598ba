/*
 * Resolves dotted names through a fixed set of slots that hold each name with its interned atom
 * path, so a repeated name is not parsed again. A new name replaces the slot at next_, which then
 * advances in a circle. Atoms belong to a runtime, so one cache must serve contexts of a single
 * runtime, and that runtime must outlive it.
 */
#include "xdomjs/dotted_name_cache.h"

#include "xdomjs/dotted_name.h"

namespace qjs {

dotted_name_cache::~dotted_name_cache() {
  if (!rt_) return;
  for (entry& e : entries_) free_atom_path(rt_, e.path);
}

JSValue dotted_name_cache::resolve(JSContext* ctx, JSValueConst root, tool::chars name) {
  const entry* e = find_or_intern(ctx, name);
  return e ? resolve_atom_path(ctx, root, e->path) : JS_UNDEFINED;
}

const dotted_name_cache::entry* dotted_name_cache::find_or_intern(JSContext* ctx, tool::chars name) {
  // Slots with an empty path are skipped, or an unused slot's empty name would match an empty
  // text.
  for (const entry& e : entries_)
    if (e.path.length() && e.name.to_slice() == name) return &e;
  rt_ = JS_GetRuntime(ctx);
  entry& slot = entries_[next_];
  free_atom_path(rt_, slot.path);
  if (!intern_dotted_name(ctx, name, slot.path)) return nullptr;
  slot.name = tool::string(name);
  next_ = (next_ + 1) % capacity;
  return &slot;
}

}  // namespace qjs
