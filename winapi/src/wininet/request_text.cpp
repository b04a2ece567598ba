// The character classes of request text.
#include "wininet/request_text.h"

namespace winapi::wininet {
namespace {

// Character tests here use written-out ASCII ranges, so their answers do not depend on the locale.
// The checks answer yes or no, while url_host refuses by returning an empty string.
bool is_alnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

bool is_token(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!is_alnum(c) && std::string_view("!#$%&'*+-.^_`|~").find(c) == std::string_view::npos) return false;
  return true;
}

bool is_one_line(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos; }

std::string percent_encode_unsafe(std::string_view text) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    // The unsigned copy keeps bytes from 0x80 up out of the negative range before they index the
    // digits. A percent sign passes unchanged, so "a b%20" becomes "a%20b%20".
    if (b <= 0x20 || b >= 0x7F) {
      out += '%';
      out += digits[b >> 4];
      out += digits[b & 15];
    } else {
      out += c;
    }
  }
  return out;
}

std::string url_host(std::string_view host) {
  if (host.empty()) return {};
  if (host.find(':') != std::string_view::npos) {
    // Brackets are stripped before the check and put back after it, so "::1" and "[::1]" both give
    // "[::1]".
    if (host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    for (char c : host)
      if (!is_hex(c) && c != ':' && c != '.') return {};
    return "[" + std::string(host) + "]";
  }
  for (char c : host)
    if (!is_alnum(c) && c != '-' && c != '.' && c != '_' && static_cast<unsigned char>(c) < 0x80) return {};
  return std::string(host);
}

}  // namespace winapi::wininet
