// Fuzzes the texts of the file dialogs: a filter converted to the system's form, an initial
// path split into folder and name, a file buffer read as one path or a multiple selection,
// and paths chosen in the system's dialog read back through its buffer. The input is UTF-16
// units; the unit 0xFFFF separates the four parts (the last is the chosen paths, separated
// by NULs).
#include <commdlg.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/windows/file_dialog_text.h"
#include "winapi_testing.h"

namespace {

std::vector<tool::wchars> parts_of(const std::vector<char16_t>& units) {
  std::vector<tool::wchars> parts;
  size_t start = 0;
  for (size_t i = 0; i <= units.size(); ++i)
    if (i == units.size() || units[i] == 0xFFFF) {
      parts.push_back(tool::wchars(units.data() + start, i - start));
      start = i + 1;
    }
  parts.resize(4);
  return parts;
}

void check_filter(tool::wchars filter) {
  tool::array<char16_t> system = mswin::system_filter(filter);
  if (system.length() != filter.length + 2 || system[system.length() - 1] || system[system.length() - 2]) abort();
}

void check_split(tool::wchars path) {
  mswin::initial_path split = mswin::split_initial_path(path);
  if (split.name.length() > 260 || split.folder.length() > 260) abort();
}

void check_read(tool::wchars buffer, bool multiple) {
  for (const tool::ustring& path : mswin::chosen_paths(buffer, multiple))
    if (path.is_empty() || path.to_slice().contains(u'\0') || path.to_slice().contains(u'/')) abort();
}

// The paths as the system's dialog answers them, read back: as many as were chosen, or none
// when the dialog refused them.
void check_round_trip(tool::wchars chosen) {
  std::vector<std::u16string> paths;
  for (size_t start = 0, i = 0; i <= chosen.length; ++i)
    if (i == chosen.length || !chosen[i]) {
      if (i > start) paths.emplace_back(chosen.start + start, i - start);
      start = i + 1;
    }
  if (paths.empty()) return;
  winapi_testing::clear_file_dialogs();
  winapi_testing::script_file_dialog_answer(paths);
  std::vector<char16_t> buffer(1 << 16);
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = DWORD(buffer.size());
  ofn.Flags = OFN_EXPLORER | OFN_ALLOWMULTISELECT;
  if (!GetOpenFileNameW(&ofn)) return;
  size_t read = mswin::chosen_paths(tool::wchars(buffer.data(), buffer.size()), true).length();
  if (read != paths.size()) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 14) return 0;
  std::vector<char16_t> units(size / 2);
  for (size_t i = 0; i < units.size(); ++i) units[i] = char16_t(data[2 * i] | data[2 * i + 1] << 8);
  std::vector<tool::wchars> parts = parts_of(units);
  check_filter(parts[0]);
  check_split(parts[1]);
  check_read(parts[2], false);
  check_read(parts[2], true);
  check_round_trip(parts[3]);
  return 0;
}
