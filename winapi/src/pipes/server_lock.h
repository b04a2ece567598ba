// A pipe's server holds a lock beside its socket while it is bound. A second server of the name
// finds it held (UV_EADDRINUSE, as on Windows while the first one lives); a socket left behind
// by a server that ended without closing finds it free and is replaced.
#pragma once

#include <string>

namespace winapi::pipes {

// Takes the lock of the socket's name into fd and removes a socket that no server holds: 0, or
// a libuv code.
int lock_server_name(const std::string& socket_path, int& fd);
// Gives the lock up (the socket is gone already); removes its file first, while still held.
void unlock_server_name(const std::string& socket_path, int fd);

}  // namespace winapi::pipes
