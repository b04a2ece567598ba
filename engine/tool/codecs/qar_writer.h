// Writes resource archives in the format tool::qar reads: the build packs the built-in
// resources with it and the tests make their fixtures with it. Names are normalised and
// lower-cased with the reader's case mapping; entries are numbered in the order of their
// names and their bytes follow the entry table back to back.
#pragma once

#include <cstdint>

#include "tool/containers/array.h"
#include "tool/text/string.h"

namespace tool {

class qar_writer {
public:
  // pack: store the entry LZF-packed when that is smaller than the bytes themselves.
  void add(wchars name, bytes data, bool pack = true);

  // Appends the archive to out. False, with error() telling why, when a name is empty, ends
  // with "/", is unreachable or given twice, or when the archive exceeds the format's limits.
  bool write(array<uint8_t>& out);
  const string& error() const { return error_; }

private:
  struct file {
    ustring name;  // normalised, lower-cased
    array<uint8_t> data;
    bool pack;
  };
  bool check_names();
  bool build_tree();
  bool insert(size_t file_index);
  bool insert_balanced(size_t first, size_t end);
  bool fail(const char* why, wchars name = wchars());

  array<file> files_;
  struct node {
    uint16_t ch, lo, eq, hi;
  };
  array<node> nodes_;
  string error_;
};

}  // namespace tool
