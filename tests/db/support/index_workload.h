// Seeded workloads over indexes of every key type, through the C-level interface: entries
// inserted and removed in transactions, indexes dropped from the root (for the collector to
// free at the next open) and new ones made, with a model of what each commit holds. After a
// crash a reopened, collected store must hold the last committed model or the one in flight.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "db/support/test_store.h"

namespace db_test {

// Per index (by key type and creation number, not id): its entries in find order.
using index_state = std::map<std::string, std::vector<uint32_t>>;

struct index_result {
  index_state committed, in_flight;
  bool failed_in_commit = false;
  bool failed = false;
};

struct index_shape {
  uint32_t seed;
  int transactions;
  int operations;  // per transaction
  int objects;     // objects the entries point at, made in the first transaction
  int later_objects = 0;  // more of them, made in the second
};

index_result run_index_workload(test_store& s, const index_shape& shape);

// What the root's indexes hold; "" on success, else what is wrong (trees are checked too). With
// reachable, the ids of the objects, index headers and tree pages that the root reaches.
std::string read_indexes(test_store& s, index_state& out, std::vector<uint32_t>* reachable = nullptr);

}  // namespace db_test
