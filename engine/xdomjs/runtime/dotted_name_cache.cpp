#include "xdomjs/runtime/dotted_name_cache.h"

#include "xdomjs/runtime/dotted_name.h"

namespace qjs {

dotted_name_cache::~dotted_name_cache() {
  if (!rt_) return;
  for (entry& e : entries_) free_atom_path(rt_, e.path);
}

namespace {

// Whether the zero-terminated text is the entry's name. The text is read up to its first
// difference, so never past its terminator, and its length is never counted: this runs on
// every call a host makes by name.
bool names_match(const tool::string& stored, const char* text) {
  const char* s = stored.c_str();
  size_t n = stored.length();
  for (size_t i = 0; i < n; ++i)
    if (text[i] != s[i]) return false;
  return text[n] == 0;
}

}  // namespace

JSValue dotted_name_cache::resolve(JSContext* ctx, JSValueConst root, const char* name) {
  const entry* e = find_or_intern(ctx, name);
  return e ? resolve_atom_path(ctx, root, e->path) : JS_UNDEFINED;
}

const dotted_name_cache::entry* dotted_name_cache::find_or_intern(JSContext* ctx, const char* name) {
  for (unsigned k = 0; k < capacity; ++k) {
    unsigned at = (last_ + k) % capacity;
    const entry& e = entries_[at];
    if (e.path.length() && names_match(e.name, name)) {
      last_ = at;
      return &e;
    }
  }
  rt_ = JS_GetRuntime(ctx);
  entry& slot = entries_[next_];
  free_atom_path(rt_, slot.path);
  if (!intern_dotted_name(ctx, tool::chars(name), slot.path)) return nullptr;
  slot.name = tool::string(name);
  last_ = next_;
  next_ = (next_ + 1) % capacity;
  return &slot;
}

}  // namespace qjs
