// Workloads, model reading and the integrity walk of the crash tests.
#include "db/support/workload.h"

#include <algorithm>
#include <bit>
#include <random>
#include <vector>

namespace db_test {

namespace {

constexpr uint32_t object_class = 4099;

// Packs the ids as four bytes each in map order, which read_model takes apart again. An empty
// model gives an empty body.
std::string list_of(const object_model& m) {
  std::string ids;
  for (const auto& [id, body] : m) ids.append(reinterpret_cast<const char*>(&id), 4);
  return ids;
}

// Gives 1 to max_body letters, and for about one body in eight 4096 to 10095 more. max_body must
// not be zero, as it is a divisor.
std::string random_body(std::mt19937& random, size_t max_body) {
  size_t n = 1 + random() % max_body;
  if (random() % 8 == 0) n += 4096 + random() % 6000;  // across pages
  std::string body(n, '\0');
  for (char& c : body) c = char('a' + random() % 26);
  return body;
}

}  // namespace

// Applies each operation to the store and to the model alike, so the model says what a commit
// should hold. The objects created up front belong to the first transaction: if its commit fails,
// the committed model is still empty. The random generator is seeded from the shape, so a seed
// repeats the same choices as long as the store hands out the same ids.
workload_result run_workload(test_store& s, const workload_shape& shape) {
  std::mt19937 random(shape.seed);
  workload_result result;
  object_model model;
  uint32_t root = 0;
  // Needs a model that is not empty, since its size is the divisor.
  auto pick = [&] {
    auto it = model.begin();
    std::advance(it, random() % model.size());
    return it->first;
  };
  try {
    for (int i = 0; i < shape.object_count; ++i) {
      uint32_t id = s->allocate_object(record_of(object_class, "o"));
      model[id] = "o";
    }
    for (int t = 0; t < shape.transactions; ++t) {
      for (int op = 0; op < shape.operations; ++op) {
        // Kinds 0 and 1 create, 2 changes and 3 drops, so about half of the operations add an
        // object. An empty model forces a creation, which keeps pick from being called on it.
        unsigned kind = model.empty() ? 0 : random() % 4;
        if (kind <= 1) {
          std::string body = random_body(random, shape.max_body);
          model[s->allocate_object(record_of(object_class, body))] = body;
        } else if (kind == 2) {
          uint32_t id = pick();
          model[id] = random_body(random, shape.max_body);
          s->store_object(id, record_of(object_class, model[id]));
        } else {
          uint32_t id = pick();
          model.erase(id);
          s->free_object(id);
        }
      }
      // The root's id is allocated once and then stored anew by each transaction. It stays out of
      // the model, so no operation can pick and free it.
      if (!root) root = s->allocate_id();
      s->store_object(root, record_of(object_class, list_of(model)));
      s->set_root(root);
      // Recorded before the commit, because a commit that fails may or may not have reached the
      // disk; the committed model moves on only after a commit returns true.
      result.in_flight = model;
      if (!s->commit()) {
        result.failed = result.failed_in_commit = true;
        return result;
      }
      result.committed = model;
    }
  } catch (const db::dbException&) {
    result.failed = true;
  }
  return result;
}

std::string read_model(test_store& s, object_model& out) {
  out.clear();
  try {
    uint32_t root = s->root_object();
    if (!root) return "";
    std::string ids = body_of(s->load_object(root));
    if (ids.size() % 4) return "root body of " + std::to_string(ids.size()) + " bytes";
    for (size_t at = 0; at < ids.size(); at += 4) {
      uint32_t id = db::load32(ids.data() + at);
      out[id] = body_of(s->load_object(id));
    }
  } catch (const db::dbException& e) {
    return std::string("reading: ") + e.what();
  }
  return "";
}

// Lists the byte ranges that should be in use, then holds them against the allocation bitmap. The
// ids passed in must be distinct and leave out the root and the class records, which are added
// here; a range listed twice would be counted twice and reported.
std::string check_integrity(test_store& s, std::vector<uint32_t> reachable) {
  // Uses the root record that curr does not select: root[1] when curr is 0.
  const db::dbRootRecord& root = s->header().root[1 - s->header().curr];
  std::vector<std::pair<uint64_t, uint64_t>> ranges = {
      {root.index, uint64_t(root.index_size) * 4}, {root.shadow_index, uint64_t(root.shadow_index_size) * 4}};
  // The low three bits of an index entry are flags, so they are masked off to get the file
  // position.
  for (uint32_t id = db::db_first_bitmap_page; id < root.bitmap_end; ++id) ranges.push_back({s->entry(id) & ~7u, 4096});
  if (root.root_object) reachable.push_back(root.root_object);
  std::vector<uint32_t> classes;
  for (uint32_t id : reachable) {
    uint32_t e = s->entry(id);
    // A page object takes a whole page and has no record header to read a class id from.
    if (e & db::db_page_object) {
      ranges.push_back({e & ~7u, 4096});
      continue;
    }
    std::vector<uint8_t> record = s->load_object(id);
    ranges.push_back({e & ~7u, s->record_extent(uint32_t(record.size()))});
    uint32_t class_id = db::load32(record.data());
    // A class id counts as a record to account for only if it lies in the used index, is not a
    // page object and leads to a record marked as a class.
    if (class_id >= db::db_first_object_id && class_id < s->index_used() && !(s->entry(class_id) & db::db_page_object) &&
        db::load32(s->load_object(class_id).data()) == db::db_class_record)
      classes.push_back(class_id);
  }
  // Many objects can share a class, whose record takes up space once.
  std::sort(classes.begin(), classes.end());
  classes.erase(std::unique(classes.begin(), classes.end()), classes.end());
  for (uint32_t id : classes) ranges.push_back({s->entry(id) & ~7u, s->record_extent(uint32_t(s->load_object(id).size()))});
  std::sort(ranges.begin(), ranges.end());
  uint64_t used = 2 * db::db_page_size / db::db_quantum;  // the header and its copy
  // Sizes are rounded up to quanta of 32 bytes, so a record of 40 bytes uses 2.
  for (auto [start, size] : ranges) used += (size + 31) / 32;
  // the bitmap pages read once, page after page, for the count and for each range's quanta
  std::vector<uint8_t> bitmap(size_t(root.bitmap_end - db::db_first_bitmap_page) * db::db_page_size);
  uint64_t allocated = 0;
  for (uint32_t id = db::db_first_bitmap_page; id < root.bitmap_end; ++id) {
    uint8_t* page = bitmap.data() + size_t(id - db::db_first_bitmap_page) * db::db_page_size;
    s->cache().get(s->entry(id) & ~7u, page, db::db_page_size);
    for (size_t i = 0; i < db::db_page_size; ++i) allocated += std::popcount(page[i]);
  }
  // Equal totals, together with the checks below that ranges do not overlap and have their bits
  // set, mean that nothing else is allocated.
  if (allocated != used) return std::to_string(allocated) + " quanta allocated, " + std::to_string(used) + " in use";
  for (size_t i = 0; i < ranges.size(); ++i) {
    auto [start, size] = ranges[i];
    // The ranges are sorted by start, so comparing each with its successor is enough to find an
    // overlap.
    if (i + 1 < ranges.size() && start + size > ranges[i + 1].first)
      return "overlap at " + std::to_string(start) + " and " + std::to_string(ranges[i + 1].first);
    for (uint64_t q = start / 32; q < (start + size + 31) / 32; ++q) {
      // Position 320 is quantum 10, found in byte 1 at bit 2, counting from the lowest bit.
      size_t byte = size_t(q / db::db_quanta_per_bitmap_page) * db::db_page_size + size_t(q % db::db_quanta_per_bitmap_page / 8);
      if (byte >= bitmap.size() || !(bitmap[byte] >> (q % 8) & 1)) return "quantum " + std::to_string(q) + " not allocated";
    }
  }
  return "";
}

}  // namespace db_test
