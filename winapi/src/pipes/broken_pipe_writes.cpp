// Windows raises no signal for a write to a pipe or socket whose reader is gone: the write
// fails (EPIPE here), and the stream that made it reports the error. So SIGPIPE is ignored
// from the start, before the program's first constructor; the programs the layer and libuv
// start get the default back before they run.
#include <csignal>

// Named by the layer's link options, so that every program links this file.
extern "C" const int velko_broken_pipe_writes = 1;

namespace {

void ignore_broken_pipe_signals(int, char**, char**) { std::signal(SIGPIPE, SIG_IGN); }

__attribute__((section(".preinit_array"), used)) void (*const broken_pipes_at_start)(int, char**, char**) =
    ignore_broken_pipe_signals;

}  // namespace
