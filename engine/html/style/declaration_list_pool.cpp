/*
 * Shares declaration lists by content: a hash over both property arrays selects candidates, an
 * item-by-item comparison confirms one, and a list without an equal is stored. Callers have to go
 * on with the returned handle, which may be another list than the one passed in. A pooled list
 * must not be changed in place, because its stored hash would go stale and its other holders would
 * see the change.
 */
#include "html/style/declaration_list_pool.h"

#include "html/style/style_prop_list.h"
#include "tool/containers/hash.h"

namespace html {

namespace {

// The running hash goes in as h, so two arrays can be chained. Order counts: the same declarations
// in another order make a different list.
uint32_t declarations_hash(const tool::array<id_value>& list, uint32_t h) {
  for (const id_value& d : list) h = tool::hash_combine(tool::hash_combine(h, tool::hash_uint32(d.id)), d.value.hash());
  return h;
}

bool same_declarations(const tool::array<id_value>& a, const tool::array<id_value>& b) {
  if (a.length() != b.length()) return false;
  for (size_t i = 0; i < a.length(); ++i)
    if (!(a[i] == b[i])) return false;
  return true;
}

}  // namespace

declaration_list_pool::declaration_list_pool() = default;
declaration_list_pool::~declaration_list_pool() = default;

void declaration_list_pool::clear() { lists_.clear(); }

tool::handle<style_prop_list> declaration_list_pool::intern(const tool::handle<style_prop_list>& list) {
  // A null list comes straight back too, and none of these lists enters the pool.
  if (!list || !list->vars.is_empty() || !list->vars2.is_empty() || list->owner) return list;
  // Adding 1 between the arrays marks where the first one ends; without it, a declaration would
  // hash the same as a normal and as an important one.
  uint32_t h = declarations_hash(list->important, declarations_hash(list->properties, 0) + 1);
  auto [from, to] = lists_.equal_range(h);
  for (; from != to; ++from)
    if (same_declarations(from->second->properties, list->properties) &&
        same_declarations(from->second->important, list->important))
      return from->second;
  // Runs after the search, since clearing invalidates from and to. With 1024 lists stored, the
  // next new one empties the pool and becomes its first entry; lists still held elsewhere live on
  // through their handles.
  if (lists_.size() >= capacity) lists_.clear();
  lists_.emplace(h, list);
  return list;
}

}  // namespace html
