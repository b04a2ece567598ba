/*
 * Drives a store through seeded transactions on a changing set of indexes and reads the outcome
 * back. Each transaction changes entries, rewrites the root object that names the live indexes,
 * notes their contents and then commits. read_indexes follows the same root layout in a reopened
 * store, so store_root and its parsing loop must change together. The index names built from type
 * and creation number tie the two sides together, and are also where the workload finds an index's
 * key type.
 */
#include "db/support/index_workload.h"

#include <algorithm>
#include <random>

#include "db/index_key.h"
#include "db/storage.h"
#include "db/support/tree_check.h"

namespace db_test {

namespace {

const uint8_t types[] = {db::db_int32, db::db_string, db::db_double, db::db_int64, db::db_boolean, db::db_binary, db::db_date, db::db_object_ref};

std::string random_key(std::mt19937& r, uint8_t type) {
  // One draw in eight allows up to 1500 bytes, the others up to 30. A key repeats a single letter,
  // so short keys often collide and give duplicates.
  if (db::is_variable_key(type)) return std::string(1 + r() % (r() % 8 ? 30 : 1500), char('a' + r() % 26));
  // Just 3000 values are drawn, so inserts meet existing keys and removes find some. Doubles are
  // thirds, such as 7 / 3.0, so many are not whole numbers.
  uint64_t v = r() % 3000;
  if (type == db::db_double) {
    double d = double(v) / 3.0;
    return std::string(reinterpret_cast<const char*>(&d), 8);
  }
  return std::string(reinterpret_cast<const char*>(&v), db::key_size(type));
}

// The root: a map naming each live index ("type.number"), and "objects", an array of them all.
void store_root(db::dbStore* db, uint32_t root, const std::map<std::string, uint32_t>& indexes, const std::vector<uint32_t>& objects) {
  db::dbStoreBuffer* b = db::dbs_begin_store(db, root, "Root");
  // The count includes the "objects" member: two indexes give a map of three. Names and values
  // then alternate.
  db::dbs_store_field(b, db::db_map, uint32_t(indexes.size() + 1));
  for (const auto& [name, id] : indexes) {
    db::dbs_store_value(b, db::db_string, name.data(), uint32_t(name.size()));
    db::dbs_store_value(b, db::db_index_ref, &id, 0);
  }
  db::dbs_store_value(b, db::db_string, "objects", 7);
  db::dbs_store_value(b, db::db_array, nullptr, uint32_t(objects.size()));
  for (uint32_t id : objects) db::dbs_store_value(b, db::db_object_ref, &id, 0);
  // The exception ends the workload through its catch, which marks the run as failed.
  if (!db::dbs_end_store(b)) throw db::dbException(3, "root not written");
}

std::vector<uint32_t> entries_of(db::dbStore* db, uint32_t index) {
  uint32_t* ids;
  // No key is given, so the find covers the whole index. The ids are copied before the result
  // array is freed.
  uint32_t n = db::dbs_find(db, index, 0, nullptr, 0, &ids);
  std::vector<uint32_t> out(ids, ids + n);
  db::dbs_free_results(ids);
  return out;
}

}  // namespace

index_result run_index_workload(test_store& s, const index_shape& shape) {
  std::mt19937 r(shape.seed);
  index_result result;
  db::dbStore* db = s.store.get();
  std::map<std::string, uint32_t> indexes;
  std::vector<uint32_t> objects;
  int made = 0;
  // The model is what the store's own finds return at that moment, not a separate tally of the
  // operations.
  auto state = [&] {
    index_state out;
    for (const auto& [name, id] : indexes) out[name] = entries_of(db, id);
    return out;
  };
  auto make_objects = [&](int n) {
    for (int i = 0; i < n; ++i) {
      objects.push_back(db::dbs_allocate_id(db));
      db::dbs_end_store(db::dbs_begin_store(db, objects.back(), "Object"));
    }
  };
  try {
    uint32_t root = db::dbs_allocate_id(db);
    make_objects(shape.objects);
    for (int t = 0; t < shape.transactions; ++t) {
      if (t == 1) make_objects(shape.later_objects);
      // The first transaction starts with no index and so makes one, which keeps the modulo by
      // indexes.size() below from dividing by zero. An erase is followed by a creation, so the map
      // never ends up empty.
      if (indexes.size() < 3 || r() % 4 == 0) {
        // Erasing drops only the name; the index loses its reference when the root is next stored.
        if (!indexes.empty() && r() % 2) indexes.erase(std::next(indexes.begin(), r() % indexes.size()));
        uint8_t type = types[r() % std::size(types)];
        indexes[std::to_string(type) + "." + std::to_string(made++)] = db::dbs_create_index(db, type, r() % 2);
      }
      for (int op = 0; op < shape.operations; ++op) {
        auto it = std::next(indexes.begin(), r() % indexes.size());
        // stoi stops at the dot, so a name of the form "4.17" gives type 4.
        uint8_t type = uint8_t(std::stoi(it->first));
        std::string key = random_key(r, type);
        uint32_t object = objects[r() % objects.size()];
        // Three operations in four insert. A remove from a unique index passes 0 as the object,
        // since the key alone picks the entry.
        if (r() % 4) db::dbs_insert(db, it->second, key.data(), type, uint32_t(key.size()), object, r() % 8 == 0);
        else db::dbs_remove(db, it->second, key.data(), type, uint32_t(key.size()), db::dbs_is_unique(db, it->second) ? 0 : object);
      }
      store_root(db, root, indexes, objects);
      db::dbs_set_root(db, root);
      // Taken before the commit, because a commit that fails may still have reached the disk, and
      // a check then has to accept either state. An exception earlier in a transaction leaves
      // in_flight equal to committed.
      result.in_flight = state();
      if (!db::dbs_commit(db)) {
        result.failed = result.failed_in_commit = true;
        return result;
      }
      result.committed = result.in_flight;
    }
  } catch (const db::dbException&) {
    result.failed = true;
  }
  return result;
}

std::string read_indexes(test_store& s, index_state& out, std::vector<uint32_t>* reachable) {
  out.clear();
  db::dbStore* db = s.store.get();
  uint32_t root = db::dbs_root(db);
  // A store without a root is a success with no indexes, as after a crash before the first commit
  // took hold.
  if (!root) return "";
  db::dbLoadCursor* c = db::dbs_load(db, root);
  if (!c) return "root not loaded: " + s.last_error();
  std::vector<std::pair<std::string, uint32_t>> named;
  if (db::dbs_next_field(c)) {
    std::string name;
    // A name comes just before its value, so the latest string names the next index reference. The
    // "objects" array matches no branch itself; its object references go to reachable.
    while (db::dbs_next_value(c)) {
      if (c->value.type == db::db_string) name.assign(reinterpret_cast<const char*>(c->value.bytes), c->value.number);
      else if (c->value.type == db::db_index_ref) named.push_back({name, c->value.number});
      else if (c->value.type == db::db_object_ref && reachable) reachable->push_back(c->value.number);
    }
  }
  db::dbs_release_load(c);
  for (const auto& [name, id] : named) {
    size_t entries = 0;
    std::string problem = check_tree(*db, id, entries);
    if (!problem.empty()) return name + ": " + problem;
    if (reachable) {
      reachable->push_back(id);
      for (uint32_t page : tree_pages(*db, id)) reachable->push_back(page);
    }
    out[name] = entries_of(db, id);
    // The tree walk and the find count the entries by separate routes, so a difference shows an
    // entry that one of them misses.
    if (out[name].size() != entries) return name + ": find and the tree disagree";
  }
  return "";
}

}  // namespace db_test
