// _wspawnvp in the no-wait mode: the argument vector reaches the program as it is (no shell, no
// command line joined and split again), the program is looked for along PATH, and the child is
// one of the layer's children, which end with this program and are reaped when they end.
#include <cerrno>
#include <string>
#include <vector>

#include "base/text.h"
#include "crtprocess.h"
#include "kernel/child_processes.h"

intptr_t _wspawnvp(int mode, const WCHAR* program, const WCHAR* const* argv) {
  if (mode != _P_NOWAIT || !program || !argv || !argv[0]) {
    errno = EINVAL;
    return -1;
  }
  std::vector<std::string> arguments;
  for (const WCHAR* const* a = argv; *a; ++a) arguments.push_back(winapi::to_utf8(*a));
  return winapi::start_child(winapi::to_utf8(program), arguments);
}
