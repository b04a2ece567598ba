// The libuv values that scripts see, the same on every system: error numbers are their Windows
// values (with libuv's text), the IPv6 address family is 23, and a file mode carries no type
// bits for block devices and sockets. Everything native is translated here, at the script
// boundary, both ways; this is the one table of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace qjs::uv {

struct error_row {
  const char* name;  // "UV_E2BIG"
  int native;        // the code this system's libuv reports
  int script;        // its Windows value, which scripts see
};

// The 82 errors of the "@sys" Error constructor, in its order.
std::span<const error_row> error_rows();

constexpr int script_unknown = -4094;  // UV_UNKNOWN

// A libuv code as scripts see it; UV_UNKNOWN for a code outside the table.
int script_errno(int native);
// libuv's text for a code in script numbering; for a number that is no code of the table, the
// text libuv gives such numbers ("Unknown system error N"), written into the buffer.
const char* error_text(int script, std::span<char, 48> buffer);

// Address families: IPv4 2 and unspecified 0 everywhere, IPv6 23.
constexpr int script_af_inet = 2;
constexpr int script_af_inet6 = 23;
constexpr int script_af_unspec = 0;
// The family of a native socket address as scripts see it, and back; -1 for a family that
// scripts have no number for.
int script_family(int native);
int native_family(int script);

// Name resolution flags, by their Windows values: the "@sys" dns constants, and the native
// flags of a script's set (bits of no flag of the table are dropped).
struct resolution_flag {
  const char* name;  // "AI_PASSIVE"
  int native;
  int script;
};
std::span<const resolution_flag> resolution_flags();
int native_resolution_flags(int script);

// File modes: the permission bits and the type bits, with block devices and sockets of no type.
constexpr uint32_t script_ifmt = 0xF000;
constexpr uint32_t script_ififo = 0x1000;
constexpr uint32_t script_ifchr = 0x2000;
constexpr uint32_t script_ifdir = 0x4000;
constexpr uint32_t script_ifblk = 0;
constexpr uint32_t script_ifreg = 0x8000;
constexpr uint32_t script_ifsock = 0;
constexpr uint32_t script_iflnk = 0xA000;
uint32_t script_mode(uint64_t native);

}  // namespace qjs::uv
