// How every function of the C-level interface runs: under the database's lock, on an open
// database, with a thrown error (already reported) turned into the failure value.
#pragma once

#include "db/store.h"

namespace db {

// Runs an operation under the lock of an open database; a thrown error (already reported)
// gives the failure value.
template <typename T, typename F>
inline T under_lock(dbStore* db, T failure, F&& operation) {
  if (!db) return failure;
  dbStoreGuard hold(*db);
  if (!db->is_open()) {
    db->report(db_not_open, "Database not opened");
    return failure;
  }
  try {
    return operation();
  } catch (const dbException&) {
    return failure;
  }
}

}  // namespace db
