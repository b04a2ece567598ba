// Named pipes "\\.\pipe\NAME" are sockets in a private folder of the user's. The name after the
// prefix is outside input that becomes a path, so it is made one file name of that folder:
// "/", "\" and "%" are escaped as %2F, %5C and %25 and a leading "." as %2E (so no name is "."
// or ".." or hidden), and a name whose path would pass the socket address's limit becomes a
// fixed-length digest of itself, which both ends compute alike. Names are bytes: the same bytes
// name the same pipe.
#pragma once

#include <string>
#include <string_view>

namespace winapi::pipes {

// "\\.\pipe\": the prefix of every pipe name, its word "pipe" in any case.
constexpr std::string_view pipe_prefix = "\\\\.\\pipe\\";

// The longest socket path, its terminating zero not counted.
size_t longest_socket_path();

// The path of the socket of the pipe name in the folder: 0, or a libuv code: UV_EINVAL for a
// name without the prefix or with nothing after it, UV_ENAMETOOLONG when even the digest's path
// is too long.
int socket_path_in(std::string_view pipe_name, const std::string& folder, std::string& path);

// The same in the user's pipe folder ($XDG_RUNTIME_DIR/trovex-pipes, else /tmp/trovex-pipes-UID),
// made private first; the folder's failure is its code.
int socket_path_of(std::string_view pipe_name, std::string& path);

// The path of the lock its server holds: the socket's file name behind ".lock-", which no socket's
// name starts with.
std::string server_lock_path(const std::string& socket_path);

}  // namespace winapi::pipes
