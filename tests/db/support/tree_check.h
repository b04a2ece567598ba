// The invariants of a B-tree index, walked from its root: every page valid, keys in order in
// each page, every key of a child between the separators around it, all leaves at level 1, and
// pages of fixed-size keys other than the root and the rightmost of each level at least about
// half full.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/store.h"

namespace db_test {

// "" when the tree holds, else what is wrong; entries counts the leaf entries.
std::string check_tree(db::dbStore& store, uint32_t index, size_t& entries);

// The ids of the pages of an index's tree.
std::vector<uint32_t> tree_pages(db::dbStore& store, uint32_t index);

}  // namespace db_test
