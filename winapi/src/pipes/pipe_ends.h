// The named pipes' handles and the names they stand for: a bound server (with its lock) and a
// connection, made by connecting or accepted. The name is what the handle's sockname and
// peername answer; the socket's path never reaches the caller.
#pragma once

#include <string>

namespace winapi::pipes {

struct pipe_end {
  std::string name;         // "\\.\pipe\NAME"
  std::string socket_path;  // a server's
  int lock = -1;            // a server's
  bool server = false;
};

void remember_end(const void* handle, pipe_end end);
// A copy of the handle's end; false for a handle that is no named pipe's.
bool find_end(const void* handle, pipe_end& end);
// The handle is closing: a server's lock is given up (its socket is removed already).
void forget_end(const void* handle);

}  // namespace winapi::pipes
