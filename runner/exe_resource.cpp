// "res:" lookups in the runner's own executable.
#include <windows.h>

#include "runner/resource_loaders.h"

namespace trovex {

bool load_exe_resource(tool::wchars text, tool::bytes& out) {
  resource_name split;
  if (!split_resource_name(text, split)) return false;
  HMODULE program = GetModuleHandleW(nullptr);
  // An empty type is how split_resource_name reports HTML, so page.htm is looked up as the name
  // page under RT_HTML.
  const char16_t* type = split.type.empty() ? RT_HTML : split.type.c_str();
  HRSRC found = FindResourceW(program, split.name.c_str(), type);
  HGLOBAL loaded = found ? LoadResource(program, found) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  DWORD size = data ? SizeofResource(program, found) : 0;
  // A failed step leaves size 0, so a missing resource and one of zero bytes both answer false,
  // with out untouched.
  if (!size) return false;
  out = tool::bytes(static_cast<const uint8_t*>(data), size);
  return true;
}

}  // namespace trovex
