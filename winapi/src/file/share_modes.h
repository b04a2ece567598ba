// The sharing rules of files opened in this process: each open records its access and share
// mode for as long as its handle, or a mapping or view made from it, is alive, and a new open
// that conflicts with one in force is refused.
#pragma once

#include <sys/types.h>

#include <memory>

#include "windef.h"

namespace winapi {

struct share_record;

// Records an open of the file (device, inode) with GENERIC_READ/GENERIC_WRITE access and
// FILE_SHARE_* mode; the record lasts as long as the pointer's copies. Null with
// ERROR_SHARING_VIOLATION when the open conflicts with one in force.
std::shared_ptr<share_record> enter_share(dev_t device, ino_t inode, DWORD access, DWORD share_mode);

}  // namespace winapi
