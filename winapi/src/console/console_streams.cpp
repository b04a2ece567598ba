// AllocConsole: the console is what the process inherited on descriptors 0 to 2, duplicated
// when the process first attaches, so that closing or redirecting a stream later still finds it.
#include "console/console_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <mutex>

#include "base/last_error.h"
#include "consoleapi.h"
#include "winerror.h"

namespace winapi {
namespace {

std::mutex console_lock;
bool attached = false;
int kept[3] = {-1, -1, -1};  // stdin, stdout, stderr as the console saw them

}  // namespace

bool attach_console() {
  std::lock_guard<std::mutex> guard(console_lock);
  if (attached) return false;
  for (int fd = 0; fd < 3; ++fd) kept[fd] = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  attached = true;
  return true;
}

int console_descriptor(int stream_descriptor, bool input) {
  std::lock_guard<std::mutex> guard(console_lock);
  if (!attached) return -1;
  if (input) return kept[0];
  return stream_descriptor == 2 ? kept[2] : kept[1];
}

}  // namespace winapi

BOOL AllocConsole() { return winapi::attach_console() ? TRUE : winapi::fail(ERROR_ACCESS_DENIED, FALSE); }
