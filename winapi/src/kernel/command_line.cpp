// GetCommandLineW: made once from /proc/self/cmdline, quoting each argument by the rules
// CommandLineToArgvW reads; replaced by tests. Earlier texts are kept, so that a pointer a
// caller holds stays valid.
#include "kernel/command_line.h"

#include <fstream>
#include <iterator>
#include <list>
#include <mutex>
#include <vector>

#include "base/text.h"
#include "processenv.h"

namespace winapi {
namespace {

std::mutex line_lock;
std::list<std::u16string>* lines = nullptr;  // the current one last

// The program name takes no escapes: it is quoted when it holds a blank.
std::u16string quote_program(const std::u16string& program) {
  bool blank = program.empty() || program.find_first_of(u" \t") != std::u16string::npos;
  return blank ? u"\"" + program + u"\"" : program;
}

std::u16string quote_argument(const std::u16string& argument) {
  bool plain = !argument.empty();
  for (char16_t c : argument) plain = plain && !is_argument_blank(c) && c != u'"';
  if (plain) return argument;
  std::u16string out = u"\"";
  size_t backslashes = 0;
  for (char16_t c : argument) {
    if (c == u'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote escaped.
    out.append(c == u'"' ? backslashes * 2 + 1 : backslashes, u'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, u'\\');  // before the closing quote
  return out + u"\"";
}

// The line that gives these arguments back through CommandLineToArgvW.
std::u16string quote_command_line(const std::vector<std::u16string>& arguments) {
  std::u16string out;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (i) out += u' ';
    out += i ? quote_argument(arguments[i]) : quote_program(arguments[i]);
  }
  return out;
}

std::u16string process_command_line() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::u16string> arguments;
  for (size_t at = 0; at < all.size();) {
    size_t end = all.find('\0', at);
    if (end == std::string::npos) end = all.size();
    arguments.push_back(to_utf16(std::string_view(all).substr(at, end - at)));
    at = end + 1;
  }
  return quote_command_line(arguments);
}

}  // namespace

void set_command_line(const std::u16string& line) {
  std::lock_guard<std::mutex> guard(line_lock);
  if (!lines) lines = new std::list<std::u16string>;
  lines->push_back(line);
}

}  // namespace winapi

LPWSTR GetCommandLineW() {
  std::lock_guard<std::mutex> guard(winapi::line_lock);
  if (!winapi::lines) winapi::lines = new std::list<std::u16string>{winapi::process_command_line()};
  return winapi::lines->back().data();
}
