// Version information of a program file: its RT_VERSION resource 1, read through the file's
// resource section, and the query of a block's values.
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/last_error.h"
#include "resourceapi.h"
#include "resources/program_file.h"
#include "resources/resource_table.h"
#include "resources/version_block.h"
#include "winerror.h"
#include "winver.h"

namespace {

// The file's version block; false with the last error set when it has none that can be read.
bool read_version_block(LPCWSTR file, std::vector<uint8_t>& block) {
  winapi::program_file program;
  std::vector<uint8_t> section;
  if (!program.open(file, false) || !program.read_section(section)) return false;
  std::optional<std::vector<winapi::resource_entry>> entries = winapi::read_resource_table(section);
  if (!entries) return winapi::fail(ERROR_RESOURCE_DATA_NOT_FOUND, false);
  DWORD error = 0;
  const winapi::resource_entry* version = winapi::find_resource_entry(
      *entries, *winapi::resource_key_of(RT_VERSION), *winapi::resource_key_of(reinterpret_cast<LPCWSTR>(1)), error);
  if (!version) return winapi::fail(ERROR_RESOURCE_TYPE_NOT_FOUND, false);
  if (!winapi::version_block_length(version->data)) return winapi::fail(ERROR_RESOURCE_DATA_NOT_FOUND, false);
  block.assign(version->data.begin(), version->data.end());
  return true;
}

}  // namespace

DWORD GetFileVersionInfoSizeW(LPCWSTR file, LPDWORD handle) {
  if (handle) *handle = 0;
  std::vector<uint8_t> block;
  if (!read_version_block(file, block)) return 0;
  return DWORD(block.size());
}

BOOL GetFileVersionInfoW(LPCWSTR file, DWORD, DWORD length, LPVOID data) {
  if (!data) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  std::vector<uint8_t> block;
  if (!read_version_block(file, block)) return FALSE;
  size_t copied = std::min<size_t>(length, block.size());
  std::memcpy(data, block.data(), copied);
  // The root's length bounds every query; a cut copy claims no more than it holds.
  if (copied >= 2 && *winapi::version_block_length(block) > copied) {
    auto* bytes = static_cast<uint8_t*>(data);
    bytes[0] = uint8_t(copied);
    bytes[1] = uint8_t(copied >> 8);
  }
  return TRUE;
}

BOOL VerQueryValueW(LPCVOID block, LPCWSTR sub_block, LPVOID* buffer, UINT* length) {
  if (!block || !sub_block || !buffer) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  const auto* bytes = static_cast<const uint8_t*>(block);
  // The root's own length is all a caller's block tells of its size.
  std::span<const uint8_t> claimed(bytes, uint16_t(bytes[0] | bytes[1] << 8));
  std::optional<winapi::version_value> value = winapi::query_version_value(claimed, sub_block);
  if (!value) return winapi::fail(ERROR_RESOURCE_TYPE_NOT_FOUND, FALSE);
  *buffer = const_cast<uint8_t*>(value->data);
  if (length) *length = value->length;
  return TRUE;
}
