// CommandLineToArgvW: the arguments are split into one local-memory block holding the pointer
// array (null-terminated) and the texts after it.
#include <cstring>
#include <string>
#include <vector>

#include "base/last_error.h"
#include "kernel/command_line.h"
#include "kernel/local_memory.h"
#include "libloaderapi.h"
#include "shellapi.h"
#include "winerror.h"

namespace {

using winapi::is_argument_blank;

// The program name: the quoted text, or up to the first blank; no escapes.
const char16_t* read_program(const char16_t* at, std::u16string& out) {
  if (*at == u'"') {
    ++at;
    while (*at && *at != u'"') out += *at++;
    // Steps over the closing quote; an unclosed name stops on the terminating zero, which must not
    // be passed.
    return *at ? at + 1 : at;
  }
  while (*at && !is_argument_blank(*at)) out += *at++;
  return at;
}

// Reads one argument and returns the place after it: a blank outside quotes, or the terminating
// zero. Quotes toggle quoted and are themselves dropped, so a"b c"d gives ab cd.
const char16_t* read_argument(const char16_t* at, std::u16string& out) {
  bool quoted = false;
  while (*at && (quoted || !is_argument_blank(*at))) {
    if (*at == u'\\') {
      size_t backslashes = 0;
      while (*at == u'\\') ++backslashes, ++at;
      if (*at != u'"') {
        // Backslashes with no quote after them are plain text, so C:\dir keeps its own.
        out.append(backslashes, u'\\');
        continue;
      }
      out.append(backslashes / 2, u'\\');
      if (backslashes % 2) {
        out += u'"';
        ++at;
      }
      continue;  // an even count leaves the quote to open or close a quoted part
    }
    if (*at == u'"') {
      // A doubled quote inside quotes gives one literal quote and also ends the quoted part: "a""b
      // c" yields a"b, and c starts the next argument.
      if (quoted && at[1] == u'"') {
        out += u'"';
        ++at;
      }
      quoted = !quoted;
      ++at;
      continue;
    }
    out += *at++;
  }
  return at;
}

std::vector<std::u16string> split_arguments(const char16_t* line) {
  std::vector<std::u16string> arguments(1);
  const char16_t* at = read_program(line, arguments[0]);
  for (;;) {
    while (is_argument_blank(*at)) ++at;
    if (!*at) break;
    // The entry is added before reading, so a bare "" still counts as an empty argument.
    arguments.emplace_back();
    at = read_argument(at, arguments.back());
  }
  return arguments;
}

std::u16string program_path() {
  std::u16string path(4096, u'\0');
  DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
  path.resize(length);
  return path;
}

}  // namespace

LPWSTR* CommandLineToArgvW(LPCWSTR command_line, int* count) {
  if (!command_line || !count) return winapi::fail(ERROR_INVALID_PARAMETER, static_cast<LPWSTR*>(nullptr));
  // An empty line yields one argument, the path of the running program.
  std::vector<std::u16string> arguments = *command_line ? split_arguments(command_line) : std::vector{program_path()};
  // One extra pointer holds the closing null. With 8-byte pointers, the arguments a and bc take 3
  // * 8 = 24 bytes of pointers and (2 + 3) * 2 = 10 bytes of text.
  size_t pointers = (arguments.size() + 1) * sizeof(LPWSTR), texts = 0;
  for (const std::u16string& a : arguments) texts += (a.size() + 1) * sizeof(char16_t);
  auto* block = static_cast<char*>(winapi::local_allocate(pointers + texts));
  if (!block) return winapi::fail(ERROR_NOT_ENOUGH_MEMORY, static_cast<LPWSTR*>(nullptr));
  auto* argv = reinterpret_cast<LPWSTR*>(block);
  auto* text = reinterpret_cast<char16_t*>(block + pointers);
  for (size_t i = 0; i < arguments.size(); ++i) {
    argv[i] = text;
    std::memcpy(text, arguments[i].c_str(), (arguments[i].size() + 1) * sizeof(char16_t));
    text += arguments[i].size() + 1;
  }
  argv[arguments.size()] = nullptr;
  *count = int(arguments.size());
  return argv;
}
