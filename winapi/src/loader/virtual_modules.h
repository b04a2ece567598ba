// The system libraries the engine binds functions from by name, as virtual modules of the
// layer: each has the functions the layer exports under its name; a function the layer does
// not export is missing, as on an older system, so the engine's fallbacks run.
#pragma once

#include <string>

namespace winapi {

struct virtual_module;

// The module of a library name (letter case ignored, ".dll" implied), or null.
const virtual_module* find_module(const char* library_name);
bool is_virtual_module(const void* handle);
// A function by name, or by ordinal when `name` is below 0x10000 (MAKEINTRESOURCE); null when
// missing or hidden.
void* find_export(const virtual_module* module, const char* name);
const char* module_name(const virtual_module* module);

// Tests only: hides an exported function so that binding it fails, and shows it again.
void hide_export(const std::string& library_name, const std::string& function_name);
void unhide_export(const std::string& library_name, const std::string& function_name);

}  // namespace winapi
