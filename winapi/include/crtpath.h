// The C run time's wide path splitter, which glibc lacks.
#pragma once

#include "windef.h"

#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256

typedef int errno_t;

errno_t _wsplitpath_s(const WCHAR* path, WCHAR* drive, size_t drive_size, WCHAR* dir,
                      size_t dir_size, WCHAR* file_name, size_t file_name_size, WCHAR* ext,
                      size_t ext_size);
