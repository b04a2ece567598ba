// Each crash path writes standard output out, then goes on as it would have: a fatal signal
// takes its default action, termination the C++ runtime's own handler (whose message follows
// the console's lines), a sanitizer report its own course.
#include "runner/console_flush.h"

#include <csignal>
#include <cstdio>
#include <exception>

namespace trovex {
namespace {

std::terminate_handler runtime_terminate = nullptr;

void flush_then_die(int signal) {
  std::fflush(stdout);
  std::signal(signal, SIG_DFL);
  std::raise(signal);  // delivered when the handler returns, since it is blocked until then
}

void flush_then_terminate() {
  std::fflush(stdout);
  if (runtime_terminate) runtime_terminate();
  std::abort();
}

// A signal someone else handles (the sanitizers' fault reports, the layer's guard of mapped
// files) keeps its handler.
void take_if_unhandled(int signal) {
  auto previous = std::signal(signal, flush_then_die);
  if (previous != SIG_DFL && previous != SIG_ERR) std::signal(signal, previous);
}

}  // namespace

void flush_console_before_crashes() {
  for (int signal : {SIGSEGV, SIGILL, SIGFPE, SIGABRT}) take_if_unhandled(signal);
  runtime_terminate = std::set_terminate(flush_then_terminate);
}

}  // namespace trovex

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELKO_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(VELKO_ADDRESS_SANITIZER)
// Called by the address sanitizer before it prints a report.
extern "C" void __asan_on_error() { std::fflush(stdout); }
#endif
#undef VELKO_ADDRESS_SANITIZER
