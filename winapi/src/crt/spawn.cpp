// _wspawnvp in the no-wait mode: the argument vector reaches the program as it is (no shell, no
// command line joined and split again), the program is looked for along PATH, and the child goes
// on on its own after this program ends, as a no-wait spawn does on Windows; it is reaped when
// it ends first.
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
  return winapi::start_child(winapi::to_utf8(program), arguments, winapi::child_end::on_its_own);
}
