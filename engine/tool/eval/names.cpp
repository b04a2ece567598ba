// The name table: one interning pool, built with the built-in names by its start-up
// registration; lookups hold the pool's own lock.
#include "tool/eval/names.h"

#include "tool/lock.h"
#include "tool/startup_objects.h"

namespace tool::eval {
namespace {

const char16_t* const builtin_names[] = {u"unknown", u"length", u"toUpper", u"toLower", u"int", u"float",
                                         u"min",     u"max",    u"limit",   u"substr",  u"rgb", u"rgba",
                                         u"pixels",  u"compare", u"toUrl",  u"var",     u"color"};

// The slot lives with the start-up table, so that using it links the table in.
startup::slot<name_pool>& table = startup::css_script_names;

}  // namespace

void build_name_table() {
  table.build();
  for (const char16_t* n : builtin_names) table.get().find_or_add(wchars(n));
}

void release_name_table() { table.release(); }

uint32_t intern_name(wchars name) {
  auto_lock guard(table.get().get_lock());
  return uint32_t(table.get().find_or_add(name));
}

ustring name_text(uint32_t index) {
  auto_lock guard(table.get().get_lock());
  return table.get().item_at(int64_t(index));
}

}  // namespace tool::eval
