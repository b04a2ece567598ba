/*
 * Walks the pages of a B-tree index from its root down to level 1. The checking walk recurses and
 * hands each child the separators that bound it, while the page listing keeps its own stack of ids
 * and levels. Both unpin a page before they go on to its children, so a deep tree does not hold a
 * chain of pinned pages. A database exception becomes the result text in check_tree but passes
 * through tree_pages to the caller.
 */
#include "db/support/tree_check.h"

#include "db/btree.h"
#include "db/index_key.h"

namespace db_test {

namespace {

struct walker {
  db::dbStore& store;
  db::dbBtree tree;
  size_t entries = 0;

  int compare(const uint8_t* a, uint32_t al, const std::string& b) {
    return db::compare_keys(tree.type(), a, al, reinterpret_cast<const uint8_t*>(b.data()), uint32_t(b.size()));
  }

  // Keys in order make the first and the last key the only ones the separators need to bound.
  // Where a fault lies is written only for a fault: the check runs after every step of a workload.
  std::string walk(uint32_t id, uint32_t level, const std::string* low, const std::string* high) {
    auto where = [&] { return "page " + std::to_string(id) + " at level " + std::to_string(level); };
    const uint8_t* p = tree.page(id, level);
    db::btree_page view(p, tree.type(), level > 1);
    uint32_t count = view.count(), k = db::key_size(tree.type());
    // Equal neighbours are a fault only in the leaves of a unique index; elsewhere a repeated key
    // is accepted.
    bool strict = tree.unique() && level == 1;
    std::string problem;
    std::vector<std::string> keys;
    std::vector<uint32_t> children;
    for (uint32_t i = 1; i < count && problem.empty(); ++i)
      if (view.compare(i - 1, view.key(i), view.key_length(i)) > (strict ? -1 : 0))
        problem = where() + ": keys out of order at " + std::to_string(i);
    // The upper separator is inclusive. Between separators 10 and 20, a child of a unique tree may
    // hold 11 to 20, and one of a tree with duplicates 10 to 20.
    if (problem.empty() && count && high && compare(view.key(count - 1), view.key_length(count - 1), *high) > 0)
      problem = where() + ": key above its separator";
    else if (problem.empty() && count && low && compare(view.key(0), view.key_length(0), *low) < (tree.unique() ? 1 : 0))
      problem = where() + ": key below its lower separator";
    // Separators and child ids are copied out because the view reads the pinned page, which is
    // released before the recursion. A page with n keys has n + 1 children.
    for (uint32_t i = 0; level > 1 && i < count; ++i) keys.emplace_back(reinterpret_cast<const char*>(view.key(i)), view.key_length(i));
    for (uint32_t i = 0; level > 1 && i <= count; ++i) children.push_back(view.id(i));
    store.cache().unpin(p);
    if (!problem.empty()) return problem;
    if (level == 1) entries += count;
    // the rightmost page of a level (no upper separator) is where ascending inserts start anew
    if (k && id != tree.root() && high && count + 2 < db::fixed_capacity(k) / 2) return where() + ": only " + std::to_string(count) + " keys";
    // With keys 10 and 20, child 0 is bounded by low and 10, child 1 by 10 and 20, and child 2 by
    // 20 and high. The outer children thus inherit this page's own bounds, and a null bound stays
    // null along that edge.
    for (uint32_t i = 0; i < children.size(); ++i) {
      problem = walk(children[i], level - 1, i ? &keys[i - 1] : low, i < count ? &keys[i] : high);
      if (!problem.empty()) return problem;
    }
    return "";
  }
};

}  // namespace

std::string check_tree(db::dbStore& store, uint32_t index, size_t& entries) {
  try {
    walker w{store, db::dbBtree(store, index)};
    std::string problem = w.tree.root() ? w.walk(w.tree.root(), w.tree.height(), nullptr, nullptr) : "";
    // Reached only when the walk did not throw; after an exception the caller's count keeps its
    // old value.
    entries = w.entries;
    return problem;
  } catch (const db::dbException& e) {
    return std::string("walking: ") + e.what();
  }
}

std::vector<uint32_t> tree_pages(db::dbStore& store, uint32_t index) {
  db::dbBtree tree(store, index);
  std::vector<std::pair<uint32_t, uint32_t>> stack;
  if (tree.root()) stack.push_back({tree.root(), tree.height()});
  std::vector<uint32_t> pages;
  while (!stack.empty()) {
    auto [id, level] = stack.back();
    stack.pop_back();
    pages.push_back(id);
    // A leaf is listed by its id alone, without its page being read.
    if (level == 1) continue;
    const uint8_t* p = tree.page(id, level);
    db::btree_page view(p, tree.type(), true);
    for (uint32_t i = 0; i <= view.count(); ++i) stack.push_back({view.id(i), level - 1});
    store.cache().unpin(p);
  }
  return pages;
}

}  // namespace db_test
