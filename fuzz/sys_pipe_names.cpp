// Fuzzes the mapping of named-pipe names to sockets of the user's private folder: whatever the
// name holds, a mapped path is one file of that folder (no "/" in it, never "." or ".." or
// hidden) that fits a socket address, and an escaped name decodes back to the name, so two
// names never share a socket; a name without the prefix, or with nothing after it, maps to none.
#include <uv.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "pipes/pipe_names.h"

using winapi::pipes::pipe_prefix;

static std::string unescaped(const std::string& file) {
  std::string name;
  for (size_t i = 0; i < file.size(); ++i) {
    if (file[i] != '%') {
      name += file[i];
      continue;
    }
    if (i + 2 >= file.size() || !std::isxdigit(static_cast<unsigned char>(file[i + 1])) ||
        !std::isxdigit(static_cast<unsigned char>(file[i + 2])))
      abort();
    name += char(std::stoi(file.substr(i + 1, 2), nullptr, 16));
    i += 2;
  }
  return name;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // the first byte: whether the name has the prefix; the rest: the name behind it, or all of it
  bool prefixed = size > 0 && (data[0] & 1);
  std::string tail(reinterpret_cast<const char*>(data) + (size > 0), size - (size > 0));
  std::string name = prefixed ? std::string(pipe_prefix) + tail : tail;
  const std::string folder = "/run/user/1000/trovex-pipes";
  std::string path;
  int answer = winapi::pipes::socket_path_in(name, folder, path);
  if (!prefixed) {
    bool has_prefix = tail.size() >= pipe_prefix.size();
    for (size_t i = 0; has_prefix && i < pipe_prefix.size(); ++i)
      has_prefix = std::tolower(static_cast<unsigned char>(tail[i])) == pipe_prefix[i];
    if (!has_prefix && answer != UV_EINVAL) abort();
    return 0;
  }
  if (tail.empty()) {
    if (answer != UV_EINVAL) abort();
    return 0;
  }
  if (answer != 0) abort();
  if (path.size() > winapi::pipes::longest_socket_path()) abort();
  if (path.compare(0, folder.size() + 1, folder + "/") != 0) abort();
  std::string file = path.substr(folder.size() + 1);
  if (file.empty() || file.find('/') != std::string::npos || file[0] == '.') abort();
  if (file.compare(0, 2, "%h") != 0 && unescaped(file) != tail) abort();
  std::string again;
  if (winapi::pipes::socket_path_in(name, folder, again) != 0 || again != path) abort();
  return 0;
}
