// freopen_s. The console's device names rebind the stream's descriptor to the console's
// instead of opening a path, so that no file named "conout$" ever appears in the working folder.
#include <strings.h>
#include <unistd.h>

#include <cerrno>

#include "console/console_streams.h"
#include "crtstdio.h"

namespace {

enum class console_kind { none, input, output };

console_kind console_device(const char* path) {
  if (strcasecmp(path, "CONIN$") == 0) return console_kind::input;
  if (strcasecmp(path, "CONOUT$") == 0) return console_kind::output;
  return console_kind::none;
}

errno_t bind_to_console(FILE** result, bool input, FILE* stream) {
  int fd = fileno(stream);
  int console = fd < 0 ? -1 : winapi::console_descriptor(fd, input);
  if (console < 0) return ENOENT;
  fflush(stream);
  if (dup2(console, fd) < 0) return errno;
  clearerr(stream);
  *result = stream;
  return 0;
}

}  // namespace

errno_t freopen_s(FILE** result, const char* path, const char* mode, FILE* stream) {
  if (!result) return EINVAL;
  *result = nullptr;
  if (!path || !mode || !stream) return EINVAL;
  console_kind d = console_device(path);
  if (d != console_kind::none) return bind_to_console(result, d == console_kind::input, stream);
  *result = freopen(path, mode, stream);
  return *result ? 0 : errno;
}
