// child-keeper FIXTURE END: starts the child fixture twice through libuv on its loop, once
// waiting ("sleep") and once ignoring SIGTERM ("ignore-term"), writes their process ids on one
// line once the second ignores the signal, and ends: "exit" returns from main, "term" and "kill"
// raise that signal against itself.
#include <signal.h>
#include <uv.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "support/process_state.h"

namespace {

int start(uv_loop_t* loop, uv_process_t* process, const char* fixture, const char* mode) {
  char* args[] = {const_cast<char*>(fixture), const_cast<char*>(mode), nullptr};
  uv_stdio_container_t stdio[3] = {{UV_IGNORE, {}}, {UV_IGNORE, {}}, {UV_IGNORE, {}}};
  uv_process_options_t options{};
  options.file = fixture;
  options.args = args;
  options.stdio_count = 3;
  options.stdio = stdio;
  return uv_spawn(loop, process, &options);
}

bool ignores_term(int pid) {
  for (int i = 0; i < 1000; ++i) {
    if (winapi_test::ignored_signals(pid) & (1ull << (SIGTERM - 1))) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  uv_loop_t* loop = uv_default_loop();
  uv_process_t waiting{}, ignoring{};
  if (start(loop, &waiting, argv[1], "sleep") != 0 || start(loop, &ignoring, argv[1], "ignore-term") != 0) return 3;
  if (!ignores_term(ignoring.pid)) return 4;
  std::printf("%d %d\n", waiting.pid, ignoring.pid);
  std::fflush(stdout);
  if (std::strcmp(argv[2], "term") == 0) raise(SIGTERM);
  if (std::strcmp(argv[2], "kill") == 0) raise(SIGKILL);
  return 0;
}
