// The computer name, shell open and unique identifiers, each a thin call into the system.
#include "tool/os/os_info.h"

#include <ole.h>
#include <shell.h>
#include <sysinfoapi.h>

#include <cstring>

#include "tool/text/string.h"
#include "tool/os/system_functions.h"

namespace tool {

namespace {

// Wraps system calls for the computer name, opening a file or URL, and new identifiers. The
// functions share no state; the first two copy their input or output through local buffers and
// strings, and the last prints a GUID through append_base_36.
constexpr DWORD name_buffer = 1024;

// Digits are written backwards from the end, lowest first: 71 gives "Z" (35), then "1", so "1Z".
// The loop runs at least once, so 0 gives "0".
void append_base_36(string& out, uint32_t n) {
  char digits[8];  // 2^32 has 7 digits in base 36
  char* end = digits + sizeof digits;
  char* p = end;
  do {
    *--p = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[n % 36];
    n /= 36;
  } while (n);
  out.append(chars(p, size_t(end - p)));
}

}  // namespace

ustring get_computer_name(bool dns_form) {
  char16_t name[name_buffer];
  DWORD size = name_buffer;
  auto& computer_name_ex = system_functions::get_computer_name_ex();
  if (dns_form && computer_name_ex.bind() && computer_name_ex(ComputerNameDnsFullyQualified, name, &size))
    return ustring(name, size);
  // The DNS call may have changed size, so the whole buffer is offered again.
  size = name_buffer;
  if (GetComputerNameW(name, &size)) return ustring(name, size);
  return ustring();
}

bool shell_open(wchars file, wchars parameters) {
  ustring target(file), arguments(parameters);
  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof info;
  info.lpVerb = u"open";
  info.lpFile = target.c_str();
  info.lpParameters = parameters.empty() ? nullptr : arguments.c_str();
  info.nShow = SW_SHOWNORMAL;
  ShellExecuteExW(&info);
  // ShellExecuteExW reports success as a value above 32 in hInstApp; it isn't a real handle.
  return reinterpret_cast<intptr_t>(info.hInstApp) > 32;
}

string make_unique_id() {
  GUID guid = {};
  CoCreateGuid(&guid);
  uint32_t words[4];
  static_assert(sizeof words == sizeof guid);
  std::memcpy(words, &guid, sizeof words);
  string id;
  for (uint32_t w : words) append_base_36(id, w);
  return id;
}

}  // namespace tool
