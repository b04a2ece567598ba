/*
 * Turns a pipe name into a socket path: the prefix is checked and cut off, the rest is escaped
 * into one file name, and a SHA-256 digest replaces that when the path is too long. The folder's
 * length counts towards the limit, so both ends must use the same folder to meet.
 */
#include "pipes/pipe_names.h"

#include <mbedtls/sha256.h>
#include <sys/un.h>
#include <uv.h>

#include <cerrno>

#include "file/private_folder.h"

namespace winapi::pipes {
namespace {

// A digest's file name starts "%h", which no escaped name does (an escape is "%" and two hex digits).
constexpr std::string_view digest_mark = "%h";
constexpr char hex_digits[] = "0123456789ABCDEF";

bool has_pipe_prefix(std::string_view name) {
  if (name.size() < pipe_prefix.size()) return false;
  for (size_t i = 0; i < pipe_prefix.size(); ++i) {
    char c = name[i];
    // Only the prefix is folded; the name after it keeps its case, so "a" and "A" are two pipes.
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != pipe_prefix[i]) return false;
  }
  return true;
}

std::string escaped_file_name(std::string_view name) {
  std::string file;
  file.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    // "..\a" becomes "%2E.%5Ca". Escaping "%" itself keeps two different names from giving one
    // file.
    if (c == '/' || c == '\\' || c == '%' || (c == '.' && i == 0)) {
      file += '%';
      file += hex_digits[c >> 4];
      file += hex_digits[c & 15];
    } else {
      file += char(c);
    }
  }
  return file;
}

std::string digest_file_name(std::string_view name) {
  unsigned char digest[32];
  // The raw name is hashed, not the escaped one; the file name is 66 characters whatever the
  // input.
  mbedtls_sha256_ret(reinterpret_cast<const unsigned char*>(name.data()), name.size(), digest, 0);
  std::string file(digest_mark);
  for (unsigned char b : digest) {
    file += hex_digits[b >> 4];
    file += hex_digits[b & 15];
  }
  return file;
}

}  // namespace

size_t longest_socket_path() { return sizeof(sockaddr_un::sun_path) - 1; }

int socket_path_in(std::string_view pipe_name, const std::string& folder, std::string& path) {
  if (!has_pipe_prefix(pipe_name) || pipe_name.size() == pipe_prefix.size()) return UV_EINVAL;
  std::string_view name = pipe_name.substr(pipe_prefix.size());
  path = folder + "/" + escaped_file_name(name);
  // With a limit of 107 and a 27-character folder, 79 characters remain for the file name.
  if (path.size() <= longest_socket_path()) return 0;
  path = folder + "/" + digest_file_name(name);
  return path.size() <= longest_socket_path() ? 0 : UV_ENAMETOOLONG;
}

int socket_path_of(std::string_view pipe_name, std::string& path) {
  std::string folder;
  if (!user_private_folder("trovex-pipes", folder)) return uv_translate_sys_error(errno);
  return socket_path_in(pipe_name, folder, path);
}

std::string server_lock_path(const std::string& socket_path) {
  size_t slash = socket_path.rfind('/');
  // "/d/chat" gives "/d/.lock-chat".
  return socket_path.substr(0, slash + 1) + ".lock-" + socket_path.substr(slash + 1);
}

}  // namespace winapi::pipes
