// Finding, adding and realizing pooled fonts, and emptying the pool.
#include "platform/windows/gdi/font_pool.h"

#include "platform/windows/gdi/font_families.h"

namespace gdi {

namespace {

// Realizes with the family list resolved to one installed name; under the font lock.
bool realize_locked(font& f) {
  if (f.realized()) return true;
  tool::ustring name = resolve_family_list(f.family.to_slice());
  return f.realize(name.to_slice());
}

}  // namespace

tool::mutex& font_lock() {
  static tool::mutex* lock = new tool::mutex;  // used by fonts released at process exit
  return *lock;
}

font_pool& shared_font_pool() {
  static font_pool* pool = new font_pool;
  return *pool;
}

tool::handle<gool::font> create_font(tool::wchars family, float size, int weight, bool italic, int design_metrics) {
  tool::auto_lock guard(font_lock());
  font key(gool::font(family, size, weight, italic, design_metrics));
  font_pool& pool = shared_font_pool();
  int index = pool.intern_sweeping(key);
  if (index < 0) return nullptr;
  tool::handle<font> pooled = pool.item_at(index);
  realize_locked(*pooled);
  return pooled;
}

bool realize_font(font* f) {
  if (!f) return false;
  tool::auto_lock guard(font_lock());
  return realize_locked(*f) && f->gdiplus_font();
}

void clear_font_cache() {
  tool::auto_lock guard(font_lock());
  font_pool& pool = shared_font_pool();
  for (size_t i = 0; i < pool.size(); ++i) pool.item_at(int64_t(i))->unrealize();
  pool.clear();
}

}  // namespace gdi
