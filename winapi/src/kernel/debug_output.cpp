// OutputDebugStringW/A into the bounded in-process sink.
#include "kernel/debug_output.h"

#include <mutex>

#include "base/text.h"
#include "debugapi.h"

namespace winapi {
namespace {

constexpr size_t sink_limit = 1 << 20;  // characters kept; the oldest are dropped first

std::mutex sink_lock;
std::u16string sink;

}  // namespace

void append_debug_output(std::u16string_view text) {
  std::lock_guard<std::mutex> guard(sink_lock);
  sink += text;
  if (sink.size() > sink_limit) sink.erase(0, sink.size() - sink_limit);
}

std::u16string debug_output() {
  std::lock_guard<std::mutex> guard(sink_lock);
  return sink;
}

void clear_debug_output() {
  std::lock_guard<std::mutex> guard(sink_lock);
  sink.clear();
}

}  // namespace winapi

void OutputDebugStringW(LPCWSTR text) {
  if (text) winapi::append_debug_output(text);
}

// Narrow text is in the ANSI code page, which is UTF-8 here.
void OutputDebugStringA(LPCSTR text) {
  if (text) winapi::append_debug_output(winapi::to_utf16(text));
}
