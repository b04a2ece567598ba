// Updating another program file's resources: Begin reads its table, Update changes the copy,
// End writes the whole table back into the section in one write, or leaves the file as it was
// when the table no longer fits.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/last_error.h"
#include "kernel/kernel_object.h"
#include "resourceapi.h"
#include "resources/program_file.h"
#include "resources/resource_table.h"
#include "winerror.h"

namespace {

class resource_update : public winapi::kernel_object {
 public:
  std::u16string path;
  std::vector<uint8_t> section;                // the table read, which unchanged entries point into
  std::deque<std::vector<uint8_t>> added_data;  // the bytes of entries added since
  std::vector<winapi::resource_entry> entries;
};

// The table is made for the section the file has now, and written only when it fits.
bool commit(const resource_update& update) {
  winapi::program_file program;
  if (!program.open(update.path.c_str(), true)) return false;
  std::optional<std::vector<uint8_t>> table = winapi::write_resource_table(update.entries, program.section().size);
  if (!table) return winapi::fail(ERROR_NOT_ENOUGH_MEMORY, false);
  return program.write_section(*table);
}

}  // namespace

HANDLE BeginUpdateResourceW(LPCWSTR file, BOOL delete_existing) {
  winapi::program_file program;
  if (!program.open(file, true)) return nullptr;
  auto update = std::make_unique<resource_update>();
  update->path = file;
  if (!delete_existing) {
    if (!program.read_section(update->section)) return nullptr;
    std::optional<std::vector<winapi::resource_entry>> entries = winapi::read_resource_table(update->section);
    if (!entries) return winapi::fail(ERROR_BAD_EXE_FORMAT, HANDLE(nullptr));
    update->entries = std::move(*entries);
  }
  return winapi::open_handle(update.release());
}

BOOL UpdateResourceW(HANDLE handle, LPCWSTR type, LPCWSTR name, WORD language, LPVOID data, DWORD size) {
  auto* update = winapi::object_of_kind<resource_update>(handle);
  if (!update) return FALSE;
  std::optional<winapi::resource_key> type_key = winapi::resource_key_of(type);
  std::optional<winapi::resource_key> name_key = winapi::resource_key_of(name);
  if (!type_key || !name_key || (!data && size)) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  std::erase_if(update->entries, [&](const winapi::resource_entry& entry) {
    return entry.type == *type_key && entry.name == *name_key && entry.language == language;
  });
  if (data) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    const std::vector<uint8_t>& copy = update->added_data.emplace_back(bytes, bytes + size);
    update->entries.push_back({std::move(*type_key), std::move(*name_key), language, copy});
  }
  return TRUE;
}

BOOL EndUpdateResourceW(HANDLE handle, BOOL discard) {
  auto* update = winapi::object_of_kind<resource_update>(handle);
  if (!update) return FALSE;
  BOOL written = discard || commit(*update);
  winapi::close_handle(handle);  // sets no error when it succeeds
  return written;
}
