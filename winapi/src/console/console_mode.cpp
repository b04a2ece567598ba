// GetConsoleMode: a terminal is the console here, its modes read from its settings.
#include <fcntl.h>
#include <termios.h>

#include "base/last_error.h"
#include "consoleapi.h"
#include "kernel/kernel_object.h"
#include "winerror.h"

namespace {

// Translates a terminal's termios settings into console mode bits, with separate sets for input
// and output. Descriptor 0 counts as input even when it is open for reading and writing, as
// terminals often are; another descriptor does only when it is read-only.
bool console_input(int fd) { return fd == 0 || (fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY; }

DWORD console_mode_of(int fd, const termios& settings) {
  if (!console_input(fd))
    return settings.c_oflag & OPOST ? ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT : 0;
  DWORD mode = 0;
  if (settings.c_lflag & ISIG) mode |= ENABLE_PROCESSED_INPUT;
  if (settings.c_lflag & ICANON) mode |= ENABLE_LINE_INPUT;
  if (settings.c_lflag & ECHO) mode |= ENABLE_ECHO_INPUT;
  return mode;
}

}  // namespace

BOOL GetConsoleMode(HANDLE console, LPDWORD mode) {
  winapi::kernel_object* object = winapi::object_of(console);
  int fd = object ? object->descriptor() : -1;
  termios settings;
  // tcgetattr fails for files and pipes, so a redirected stream reports an invalid handle here.
  if (fd < 0 || tcgetattr(fd, &settings) != 0) return winapi::fail(ERROR_INVALID_HANDLE, FALSE);
  if (!mode) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  *mode = console_mode_of(fd, settings);
  return TRUE;
}
