// Computer and user names. The NetBIOS form is the first label of the host name, upper-cased
// and cut to 15 characters; the fully qualified DNS name is the one `hostname -f` prints, and
// the domain is what follows its first label.
#include <netdb.h>
#include <pwd.h>
#include <unistd.h>
#include <unicode/ustring.h>

#include <string>
#include <vector>

#include "base/last_error.h"
#include "base/text.h"
#include "base/wide_buffer.h"
#include "sysinfoapi.h"
#include "winerror.h"

namespace {

std::string host_name() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return "localhost";
  return name;
}

std::string first_label(const std::string& name) { return name.substr(0, name.find('.')); }

// The name the resolver gives the host (from the hosts file as a rule), as `hostname -f` asks.
std::string canonical_name(const std::string& host) {
  addrinfo hints{};
  hints.ai_flags = AI_CANONNAME;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return "";
  std::string name = found->ai_canonname ? found->ai_canonname : "";
  freeaddrinfo(found);
  return name;
}

// The host name when it has a domain, else the resolver's name when that has one, else the host
// name with the system's domain name.
std::string fully_qualified_name() {
  std::string host = host_name();
  if (host.find('.') != std::string::npos) return host;
  std::string canonical = canonical_name(host);
  if (canonical.find('.') != std::string::npos) return canonical;
  char domain[256] = {};
  if (getdomainname(domain, sizeof domain - 1) != 0) return host;
  std::string text = domain;
  return text.empty() || text == "(none)" ? host : host + "." + text;
}

std::string domain_name() {
  std::string name = fully_qualified_name();
  size_t dot = name.find('.');
  return dot == std::string::npos ? "" : name.substr(dot + 1);
}

std::u16string netbios_name() {
  std::u16string name = winapi::to_utf16(first_label(host_name()));
  std::u16string upper(name.size() * 2 + 1, u'\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = u_strToUpper(upper.data(), int32_t(upper.size()), name.data(), int32_t(name.size()), "", &status);
  upper.resize(U_SUCCESS(status) ? size_t(length) : 0);
  if (upper.size() > MAX_COMPUTERNAME_LENGTH) upper.resize(MAX_COMPUTERNAME_LENGTH);
  return upper;
}

std::u16string name_in_format(COMPUTER_NAME_FORMAT format) {
  switch (format) {
    case ComputerNameNetBIOS:
    case ComputerNamePhysicalNetBIOS: return netbios_name();
    case ComputerNameDnsHostname:
    case ComputerNamePhysicalDnsHostname: return winapi::to_utf16(first_label(host_name()));
    case ComputerNameDnsDomain:
    case ComputerNamePhysicalDnsDomain: return winapi::to_utf16(domain_name());
    default: return winapi::to_utf16(fully_qualified_name());
  }
}

}  // namespace

BOOL GetComputerNameW(LPWSTR buffer, LPDWORD size) {
  return winapi::copy_with_size(netbios_name(), buffer, size, ERROR_BUFFER_OVERFLOW);
}

BOOL GetComputerNameExW(COMPUTER_NAME_FORMAT format, LPWSTR buffer, LPDWORD size) {
  if (format < ComputerNameNetBIOS || format >= ComputerNameMax)
    return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  return winapi::copy_with_size(name_in_format(format), buffer, size, ERROR_MORE_DATA);
}

// The user name of the effective user; the size on success counts the terminator.
BOOL GetUserNameW(LPWSTR buffer, LPDWORD size) {
  std::vector<char> scratch(16384);
  passwd entry;
  passwd* found = nullptr;
  std::u16string name;
  if (getpwuid_r(geteuid(), &entry, scratch.data(), scratch.size(), &found) == 0 && found)
    name = winapi::to_utf16(found->pw_name);
  else
    name = winapi::to_utf16(std::to_string(geteuid()));
  return winapi::copy_with_size(name, buffer, size, ERROR_INSUFFICIENT_BUFFER, true);
}
