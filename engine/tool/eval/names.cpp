// The name table: one interning pool behind a global lock, seeded with the built-in names.
#include "tool/eval/names.h"

#include "tool/lock.h"
#include "tool/pool.h"

namespace tool::eval {
namespace {

struct name_traits {
  static uint32_t hash(const ustring& s) { return hash_of(s); }
  static uint32_t hash(wchars s) { return hash_of(s); }
  static bool equal(const ustring& a, wchars b) { return a.to_slice() == b; }
};

using name_pool = pool<ustring, name_traits>;

const char16_t* const builtin_names[] = {u"unknown", u"length", u"toUpper", u"toLower", u"int", u"float",
                                         u"min",     u"max",    u"limit",   u"substr",  u"rgb", u"rgba",
                                         u"pixels",  u"compare", u"toUrl",  u"var",     u"color"};

// Seeded on first use, under the pool's own lock.
name_pool& table() {
  static name_pool* names = new name_pool();
  if (names->size() == 0)
    for (const char16_t* n : builtin_names) names->find_or_add(wchars(n));
  return *names;
}

mutex& table_lock() {
  static mutex* m = new mutex();
  return *m;
}

}  // namespace

uint32_t intern_name(wchars name) {
  auto_lock guard(table_lock());
  return uint32_t(table().find_or_add(name));
}

ustring name_text(uint32_t index) {
  auto_lock guard(table_lock());
  return table().item_at(int64_t(index));
}

}  // namespace tool::eval
