// The virtual modules: the system libraries of a Windows 10 installation that the engine loads
// by name, with their exports from the export table.
#include "loader/virtual_modules.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <mutex>
#include <set>
#include <utility>

#include "loader/exports.h"

namespace winapi {

// A module's handle is its address in the table below, so entries are compared by pointer and must
// not be copied to serve as handles.
struct virtual_module {
  const char* name;
};

namespace {

// Names are lower case because find_module compares them with a lowered name. A module without
// entries in the export table, such as "winspool.drv", still opens, but each lookup in it gives
// null.
const virtual_module modules[] = {
    {"kernel32.dll"}, {"user32.dll"},  {"shell32.dll"},  {"shcore.dll"},   {"dwmapi.dll"},
    {"uxtheme.dll"},  {"wtsapi32.dll"}, {"winspool.drv"}, {"uiautomationcore.dll"}, {"setupapi.dll"},
    {"d2d1.dll"},     {"dwrite.dll"},  {"d3d11.dll"},    {"dcomp.dll"},    {"prntvpt.dll"}};

std::mutex hidden_lock;
// Pairs of normalized library name and exact, case-sensitive function name.
std::set<std::pair<std::string, std::string>> hidden;

// Changes only ASCII letters, so the result does not depend on the process locale.
std::string lowered(const char* text) {
  std::string out(text);
  for (char& c : out) c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  return out;
}

// "KERNEL32" and "kernel32.DLL" both name "kernel32.dll".
std::string normalized_library(const char* name) {
  std::string out = lowered(name);
  // A name that has a dot keeps its extension: "winspool.drv" stays as it is, while "user32"
  // becomes "user32.dll".
  if (out.find('.') == std::string::npos) out += ".dll";
  return out;
}

bool is_hidden(const char* module, const char* name) {
  std::lock_guard<std::mutex> guard(hidden_lock);
  return hidden.count({module, name}) != 0;
}

}  // namespace

const virtual_module* find_module(const char* library_name) {
  if (!library_name) return nullptr;
  std::string wanted = normalized_library(library_name);
  for (const virtual_module& m : modules)
    if (wanted == m.name) return &m;
  return nullptr;
}

// Compares addresses and never reads through the handle, so null or a shared object's handle
// simply gives false.
bool is_virtual_module(const void* handle) {
  return std::any_of(std::begin(modules), std::end(modules), [&](const virtual_module& m) { return &m == handle; });
}

void* find_export(const virtual_module* module, const char* name) {
  size_t count = 0;
  const export_entry* table = export_table(count);
  bool by_ordinal = reinterpret_cast<uintptr_t>(name) < 0x10000;
  uintptr_t ordinal = reinterpret_cast<uintptr_t>(name);
  uintptr_t position = 0;
  for (size_t i = 0; i < count; ++i) {
    const export_entry& e = table[i];
    if (std::strcmp(e.module, module->name) != 0) continue;
    // Counts every entry of the module, also those with a fixed ordinal or hidden. In shell32.dll,
    // SHGetImageList takes position 2 but answers only to 727, and Shell_NotifyIconGetRect after
    // it is ordinal 3.
    ++position;
    uintptr_t entry_ordinal = e.ordinal ? e.ordinal : position;
    bool match = by_ordinal ? entry_ordinal == ordinal : std::strcmp(e.name, name) == 0;
    // The hidden check uses the entry's own name, so hiding a function blocks it by ordinal as
    // well.
    if (match) return is_hidden(e.module, e.name) ? nullptr : e.address;
  }
  return nullptr;
}

const char* module_name(const virtual_module* module) { return module->name; }

void hide_export(const std::string& library_name, const std::string& function_name) {
  std::lock_guard<std::mutex> guard(hidden_lock);
  // Normalized as in find_module, so that hiding in "KERNEL32" matches the table's "kernel32.dll".
  hidden.insert({normalized_library(library_name.c_str()), function_name});
}

void unhide_export(const std::string& library_name, const std::string& function_name) {
  std::lock_guard<std::mutex> guard(hidden_lock);
  hidden.erase({normalized_library(library_name.c_str()), function_name});
}

}  // namespace winapi
