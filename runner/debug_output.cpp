// The debug sinks. A message's text is printed by its length: the engine's texts need not be
// terminated there, nor be readable past it. The console's lines go into standard output's
// buffer, which the stream writes as it buffers (a line at a time on a terminal); the message
// loop writes it out before it waits, exit when the process ends, and a crash before its report.
#include "runner/debug_output.h"

#include <unistd.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "runner/console_flush.h"

namespace trovex {
namespace {

const char* const severity_prefixes[] = {"info:", "warning:", "error:"};
const char* const source_prefixes[] = {"DOM: ", "csss!: ", "css: ", "script: "};

template <size_t N>
const char* prefix_of(const char* const (&prefixes)[N], uint32_t code) {
  return code < N ? prefixes[code] : nullptr;
}

// The console opens once per process, with the first text printed into it.
void open_console_once() {
  static std::atomic<bool> opened{false};
  if (opened.exchange(true)) return;
  AllocConsole();
  FILE* stream = nullptr;
  freopen_s(&stream, "conin$", "r", stdin);
  freopen_s(&stream, "conout$", "w", stdout);
  freopen_s(&stream, "conout$", "w", stderr);
  // A terminal shows each line at its end; a file or pipe takes the text in blocks.
  std::setvbuf(stdout, nullptr, isatty(fileno(stdout)) ? _IOLBF : _IOFBF, BUFSIZ);
  flush_console_before_crashes();
}

}  // namespace

debug_output::debug_output() { api().set_debug_sink(nullptr, this, sink_proc); }

debug_output::~debug_output() { api().set_debug_sink(nullptr, nullptr, nullptr); }

void debug_output::sink_proc(void* param, uint32_t source, uint32_t severity, const trovex_wchar* text,
                             uint32_t length) {
  if (param) static_cast<debug_output*>(param)->output(source, severity, text, length);
}

void debug_output::output(uint32_t source, uint32_t severity, const trovex_wchar* text, uint32_t length) {
  if (const char* prefix = prefix_of(severity_prefixes, severity)) print(prefix);
  if (const char* prefix = prefix_of(source_prefixes, source)) print(prefix);
  if (!text) return;
  std::u16string terminated(text, length);
  print(terminated.c_str());
}

void debug_output::print(const char* text) { OutputDebugStringA(text); }

void debug_output::print(const char16_t* text) { OutputDebugStringW(text); }

void debug_output_console::print(const char* text) {
  open_console_once();
  if (!text) return;
  // In runs between carriage returns, each written as a line feed.
  for (const char* run = text;;) {
    const char* end = std::strchr(run, '\r');
    if (!end) {
      std::fputs(run, stdout);
      return;
    }
    std::fwrite(run, 1, size_t(end - run), stdout);
    std::fputc('\n', stdout);
    run = end + 1;
  }
}

void debug_output_console::print(const char16_t* text) {
  if (!text) return print(static_cast<const char*>(nullptr));
  // Most lines fit the stack buffer and are converted once; a longer one is measured first.
  char short_text[64];
  if (WideCharToMultiByte(CP_OEMCP, 0, text, -1, short_text, sizeof short_text, nullptr, nullptr) > 0)
    return print(short_text);
  int size = WideCharToMultiByte(CP_OEMCP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string oem(size > 0 ? size_t(size) : 1, '\0');
  if (size > 0) WideCharToMultiByte(CP_OEMCP, 0, text, -1, oem.data(), size, nullptr, nullptr);
  print(oem.c_str());
}

}  // namespace trovex
