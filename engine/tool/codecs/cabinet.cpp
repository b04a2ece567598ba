// Reading zip archives into a cabinet. Entries are read in archive order; an entry is kept
// only when its bytes were read to the end and passed minizip's CRC check on closing.
#include "tool/codecs/cabinet.h"

#include <minizip/unzip.h>

#include "tool/codecs/zip_memory_file.h"

namespace tool {

namespace {

constexpr size_t max_name = 260;
constexpr size_t chunk = 64 * 1024;

bool is_folder_name(chars name) { return name.empty() || name.last() == '/' || name.last() == '\\'; }

// The whole uncompressed bytes of the open entry, taken from the budget; false on a read
// error and when the bytes would pass the budget.
bool read_all(unzFile archive, array<uint8_t>& data, size_t& budget) {
  for (;;) {
    size_t have = data.length();
    if (!data.resize(have + chunk)) return false;
    int n = unzReadCurrentFile(archive, data.data() + have, unsigned(chunk));
    size_t got = n > 0 ? size_t(n) : 0;
    data.resize(have + got);
    if (got > budget) return false;
    budget -= got;
    if (n <= 0) return n == 0;
  }
}

}  // namespace

bool cabinet::add_item(const string& name, array<uint8_t>&& data, uint32_t attributes, bool directory) {
  handle<item> x = new item;
  x->directory = directory ? 1 : 0;
  x->attributes = attributes;
  x->name = name;
  x->data = static_cast<array<uint8_t>&&>(data);
  items_(name) = x;
  return true;
}

bool cabinet::get_item(chars name, bytes& data, bool& directory) const {
  int64_t index = items_.get_index(name);
  if (index < 0) return false;
  const item* x = items_.value_at(index).ptr();
  data = x->data.to_slice();
  directory = x->directory != 0;
  return true;
}

// Reads the current entry; false when reading must stop.
bool cabinet::read_entry(void* opened, const char* password, size_t& budget) {
  unzFile archive = opened;
  unz_file_info info;
  char name_buffer[max_name + 1];
  if (unzGetCurrentFileInfo(archive, &info, name_buffer, sizeof name_buffer, nullptr, 0, nullptr, 0) != UNZ_OK)
    return false;
  string name(name_buffer, info.size_filename < max_name ? info.size_filename : max_name);
  if (items_.exists(name)) return true;
  if (is_folder_name(name)) return add_item(name, array<uint8_t>(), uint32_t(info.external_fa), true);

  if (unzOpenCurrentFilePassword(archive, password && *password ? password : nullptr) != UNZ_OK) {
    damaged_ = true;
    return false;
  }
  array<uint8_t> data;
  bool read = read_all(archive, data, budget);
  bool checked = unzCloseCurrentFile(archive) == UNZ_OK;
  if (!read || !checked) {
    damaged_ = true;
    return false;
  }
  return add_item(name, static_cast<array<uint8_t>&&>(data), uint32_t(info.external_fa), false);
}

size_t cabinet::open_from_memory(array<uint8_t>&& zip, const char* password, size_t max_unpacked) {
  size_t budget = max_unpacked;
  zip_memory_file file{static_cast<array<uint8_t>&&>(zip)};
  zlib_filefunc_def table;
  file.fill_table(table);
  unzFile archive = unzOpen2(nullptr, &table);
  if (!archive) return item_count();

  unz_global_info global;
  if (unzGetGlobalInfo(archive, &global) == UNZ_OK && unzGoToFirstFile(archive) == UNZ_OK) {
    for (uLong i = 0; i < global.number_entry; ++i) {
      if (!read_entry(archive, password, budget)) break;
      if (i + 1 < global.number_entry && unzGoToNextFile(archive) != UNZ_OK) break;
    }
  }
  unzClose(archive);
  return item_count();
}

}  // namespace tool
