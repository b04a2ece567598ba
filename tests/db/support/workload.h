// Seeded random workloads over a store, with a model of what each commit holds: objects created,
// changed and dropped in transactions, the root object listing the live ones. After a crash or
// an injected failure, a reopened store must hold the last committed model, or the one whose
// commit was in flight.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "db/support/test_store.h"

namespace db_test {

using object_model = std::map<uint32_t, std::string>;

struct workload_result {
  object_model committed;  // after the last commit that returned true
  object_model in_flight;  // the transaction whose commit failed, if one did
  bool failed_in_commit = false;
  bool failed = false;  // an operation reported an error
};

struct workload_shape {
  uint32_t seed;
  int transactions;
  int operations;      // per transaction
  int object_count;    // objects created before the transactions
  size_t max_body;
};

workload_result run_workload(test_store& s, const workload_shape& shape);

// What the store's root reaches, as a model; "" on success, else what is wrong.
std::string read_model(test_store& s, object_model& out);

// Every reachable record and page object (the ids given, the root, and the class records of the
// records), index copy and bitmap page lies in allocated quanta, none overlap, and nothing else
// is allocated.
std::string check_integrity(test_store& s, std::vector<uint32_t> reachable);

}  // namespace db_test
