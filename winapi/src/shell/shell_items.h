// The layer's shell items: files and folders named by their paths.
#pragma once

#include <string>

#include "shobjidl.h"

namespace winapi::shell {

// A new item holding one reference, for a path that exists or is about to.
IShellItem* new_shell_item(std::u16string path, DWORD attributes);

}  // namespace winapi::shell
