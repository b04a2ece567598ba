// A zip archive held in memory as named items: views mount zip data as a source of
// documents, and the script Zip class reads and writes archives through it. Reading and
// writing go through minizip over an in-memory file.
#pragma once

#include <cstdint>
#include <type_traits>

#include "tool/containers/array.h"
#include "tool/containers/hash_table.h"
#include "tool/resource.h"
#include "tool/text/string.h"

namespace tool {

class cabinet : public resource_x<cabinet> {
public:
  class item : public resource_x<item> {
  public:
    uint8_t directory = 0;  // 1 for a directory entry
    uint32_t attributes = 0;  // the entry's external file attributes
    string name;  // as stored in the archive, directory part included
    array<uint8_t> data;  // uncompressed; empty for directories
  };

  // Reads the entries of the zip bytes into items, the first entry of a name winning.
  // Reading stops at the first damaged entry, which is not kept (damaged() is then set), and
  // at the entry whose bytes would take the unpacked total past max_unpacked (likewise).
  // Answers the number of items in the cabinet afterwards.
  size_t open_from_memory(array<uint8_t>&& zip, const char* password, size_t max_unpacked = SIZE_MAX);

  // Stores an item under its name, replacing one of the same name in place.
  bool add_item(const string& name, array<uint8_t>&& data, uint32_t attributes, bool directory);

  // The named item's bytes and directory flag; false when there is no such item.
  bool get_item(chars name, bytes& data, bool& directory) const;

  size_t item_count() const { return items_.size(); }
  // The place of the named item among the items; -1 when there is none.
  int64_t index_of(chars name) const { return items_.get_index(name); }
  const item* item_at(size_t index) const { return items_.value_at(int64_t(index)).ptr(); }
  // True once reading stopped at an entry that failed its check, could not be read, or
  // could not be opened with the password.
  bool damaged() const { return damaged_; }

  // Writes a new archive, in memory or to a file. The producer is a callable
  // (string& name, array<uint8_t>& data, uint32_t& attributes) -> bool that fills the next
  // entry and answers false when there are no more. Writing stops at the first entry that
  // fails; the memory form then answers the archive up to it, the file form false.
  template <class Producer>
  static array<uint8_t> write_to_memory(Producer&& produce) {
    return write_memory(&call<Producer>, &produce);
  }
  template <class Producer>
  static bool write_to_file(const char* path, Producer&& produce) {
    return write_file(path, &call<Producer>, &produce);
  }

  chars get_type_name() const override { return chars("tool.cabinet"); }

  // The URL prefix the archive is mounted under.
  string base_url;

  using produce_fn = bool (*)(void* context, string& name, array<uint8_t>& data, uint32_t& attributes);

private:
  template <class Producer>
  static bool call(void* context, string& name, array<uint8_t>& data, uint32_t& attributes) {
    return (*static_cast<std::remove_reference_t<Producer>*>(context))(name, data, attributes);
  }
  static array<uint8_t> write_memory(produce_fn produce, void* context);
  static bool write_file(const char* path, produce_fn produce, void* context);
  bool read_entry(void* archive, const char* password, size_t& budget);

  hash_table<string, handle<item>> items_{32};
  bool damaged_ = false;
};

}  // namespace tool
