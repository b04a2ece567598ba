// Class records: a descriptor (the class name, then each field name, zero-terminated) shared by
// the objects of one shape. They are kept in memory for the whole open, found by id when an
// object is read and by descriptor when one is written; new ones go to the head of the class
// list. The list read at open comes from the file: its length is bounded by the ids handed out.
#include <cstring>

#include "db/store.h"

namespace db {

namespace {

constexpr uint32_t class_header = 12;  // class id, size, next

}  // namespace

const dbStore::class_record& dbStore::add_class(uint32_t id, std::vector<uint8_t> record) {
  auto entry = std::make_unique<class_record>();
  entry->id = id;
  entry->name = "";
  entry->record = std::move(record);
  size_t at = class_header, end = entry->record.size();
  entry->descriptor_length = uint32_t(end - at);
  // every name read from the file ends with a zero, even the last of a damaged record
  if (entry->record.back() != 0) entry->record.push_back(0);
  const auto* text = reinterpret_cast<const char*>(entry->record.data());
  for (bool first = true; at < end; first = false) {
    size_t stop = at;
    while (stop < end && text[stop]) ++stop;
    std::string_view name(text + at, stop - at);
    if (first) entry->name = name;
    else entry->fields.push_back(name);
    at = stop + 1;
  }
  class_record& added = *entry;
  classes_.push_back(std::move(entry));
  classes_by_id_.put(&added.id, 4, reinterpret_cast<uintptr_t>(&added));
  classes_by_descriptor_.put(added.record.data() + class_header, added.descriptor_length, reinterpret_cast<uintptr_t>(&added));
  return added;
}

void dbStore::load_class_records() {
  uint32_t steps = 0;
  for (uint32_t id = working().class_list; id; ++steps) {
    if (steps > index_used_) raise(db_bad_data, "Class list of database file is corrupted");
    std::vector<uint8_t> record = load_object(id);
    if (record.size() < class_header || load32(record.data()) != db_class_record) raise(db_bad_data, "Bad object descriptor");
    uint32_t next = load32(record.data() + 8);
    add_class(id, std::move(record));
    id = next;
  }
}

const dbStore::class_record* dbStore::class_by_id(uint32_t id) const {
  return reinterpret_cast<const class_record*>(classes_by_id_.get(&id, 4));
}

const dbStore::class_record& dbStore::class_of(const uint8_t* descriptor, uint32_t length) {
  if (auto* found = reinterpret_cast<const class_record*>(classes_by_descriptor_.get(descriptor, length))) return *found;
  std::vector<uint8_t> record(class_header + length);
  store32(record.data(), db_class_record);
  store32(record.data() + 4, uint32_t(record.size()));
  store32(record.data() + 8, working().class_list);
  memcpy(record.data() + class_header, descriptor, length);
  uint32_t id = allocate_object(record);
  working().class_list = id;
  return add_class(id, std::move(record));
}

}  // namespace db
