// The process-wide cache of loaded system libraries behind the lazily bound functions, keyed
// by the library file name exactly as written (letter case counts). Libraries are never
// unloaded. Use it under tool::global_lock.
#pragma once

#include "tool/os/func_proxy.h"
#include "tool/containers/hash_table.h"

namespace tool {

hash_table<string, library_handle>& library_cache();

}  // namespace tool
