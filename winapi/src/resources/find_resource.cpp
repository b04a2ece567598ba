// The running program's own resources: its section's table is read once, and the handles are
// its entries and their bytes, valid for the life of the program.
#include <vector>

#include "base/last_error.h"
#include "kernel/program_module.h"
#include "resourceapi.h"
#include "resources/resource_section.h"
#include "resources/resource_table.h"
#include "winerror.h"

namespace {

// Empty when the table is damaged, as if the program had no resources.
const std::vector<winapi::resource_entry>& program_resources() {
  // Built on the first call and never changed afterwards, so the address of an entry can serve as
  // its handle for as long as the program runs.
  static const std::vector<winapi::resource_entry> entries =
      winapi::read_resource_table(winapi::program_resource_section()).value_or(std::vector<winapi::resource_entry>());
  return entries;
}

// A null module stands for the program itself.
bool is_program(HMODULE module) { return !module || module == winapi::program_module(); }

const winapi::resource_entry* entry_of(HRSRC resource) {
  const std::vector<winapi::resource_entry>& entries = program_resources();
  // The handle is only compared with the entries' addresses, not dereferenced, so a null or
  // foreign handle ends in null instead of a wild read.
  for (const winapi::resource_entry& entry : entries)
    if (reinterpret_cast<HRSRC>(const_cast<winapi::resource_entry*>(&entry)) == resource) return &entry;
  return nullptr;
}

}  // namespace

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
  if (!is_program(module)) return winapi::fail(ERROR_RESOURCE_DATA_NOT_FOUND, HRSRC(nullptr));
  std::optional<winapi::resource_key> type_key = winapi::resource_key_of(type);
  std::optional<winapi::resource_key> name_key = winapi::resource_key_of(name);
  // With both arguments invalid, the type's error is the one reported.
  if (!type_key) return winapi::fail(ERROR_RESOURCE_TYPE_NOT_FOUND, HRSRC(nullptr));
  if (!name_key) return winapi::fail(ERROR_RESOURCE_NAME_NOT_FOUND, HRSRC(nullptr));
  DWORD error = 0;
  const winapi::resource_entry* entry = winapi::find_resource_entry(program_resources(), *type_key, *name_key, error);
  // The search fills in the error only when it finds nothing, and tells an unknown type from an
  // unknown name.
  if (!entry) return winapi::fail(error, HRSRC(nullptr));
  return reinterpret_cast<HRSRC>(const_cast<winapi::resource_entry*>(entry));
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
  const winapi::resource_entry* entry = is_program(module) ? entry_of(resource) : nullptr;
  if (!entry) return winapi::fail(ERROR_RESOURCE_DATA_NOT_FOUND, HGLOBAL(nullptr));
  // The handle is the address of the bytes inside the program's const section: nothing is
  // allocated, and callers must not write through it.
  return const_cast<uint8_t*>(entry->data.data());
}

// LoadResource already gave the address, so locking hands it back, null included.
LPVOID LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HMODULE module, HRSRC resource) {
  const winapi::resource_entry* entry = is_program(module) ? entry_of(resource) : nullptr;
  // Zero is also the size of an entry without data, so the result alone does not tell failure from
  // an empty resource.
  if (!entry) return winapi::fail(ERROR_RESOURCE_DATA_NOT_FOUND, DWORD(0));
  return DWORD(entry->data.size());
}
