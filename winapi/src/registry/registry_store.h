// The in-process registry: keys by root and path (case-insensitive, backslash-separated),
// each with its values. It starts with what a Windows 10 registry holds for the engine (the
// accent colours, the touch keyboard's server); tests change it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "windef.h"

namespace winapi::registry {

struct stored_value {
  DWORD type = 0;
  std::vector<BYTE> data;
};

// A key's root (HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE) and normalised path; empty for a
// root that is not known.
std::u16string key_name(HKEY root, std::u16string_view path);
bool key_exists(const std::u16string& key);
bool read_value(const std::u16string& key, std::u16string_view name, stored_value& out);

// Under HKEY_CURRENT_USER; setting makes the key and its parents.
void set_dword(std::u16string_view path, std::u16string_view name, DWORD value);
void delete_value(std::u16string_view path, std::u16string_view name);
// A REG_SZ value under the root.
void set_text(HKEY root, std::u16string_view path, std::u16string_view name, std::u16string_view text);
// Back to the starting contents.
void reset();

}  // namespace winapi::registry
