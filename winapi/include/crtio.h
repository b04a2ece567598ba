// The C run time's descriptors as operating-system handles, which glibc lacks.
#pragma once

#include <stdint.h>

// The handle behind an open descriptor of the C run time: the same handle for the descriptor
// while it stays open, owned by the run time (the descriptor outlives a CloseHandle of it). A
// descriptor that is not open answers -1 (INVALID_HANDLE_VALUE) with errno EBADF.
intptr_t _get_osfhandle(int fd);
