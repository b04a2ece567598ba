// The Windows values are those libuv's own header gives for systems without the errno names.
#include "xdomjs/uv/script_values.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <uv.h>

#include <cstdio>
#include <iterator>

namespace qjs::uv {
namespace {

// The # and ## operators take the name before macro expansion, so an errno macro such as EINVAL
// stays a name here: EINVAL with -4071 becomes {"UV_EINVAL", UV_EINVAL, -4071}.
#define VELKO_UV_ERROR(name, windows) {"UV_" #name, UV_##name, windows}
// Scripts can see the row order, as new_error_constructor defines its constants by walking this
// table. Both lookups below scan from the top and stop at the first match.
constexpr error_row errors[] = {
    VELKO_UV_ERROR(E2BIG, -4093),
    VELKO_UV_ERROR(EACCES, -4092),
    VELKO_UV_ERROR(EADDRINUSE, -4091),
    VELKO_UV_ERROR(EADDRNOTAVAIL, -4090),
    VELKO_UV_ERROR(EAFNOSUPPORT, -4089),
    VELKO_UV_ERROR(EAGAIN, -4088),
    VELKO_UV_ERROR(EAI_ADDRFAMILY, -3000),
    VELKO_UV_ERROR(EAI_AGAIN, -3001),
    VELKO_UV_ERROR(EAI_BADFLAGS, -3002),
    VELKO_UV_ERROR(EAI_BADHINTS, -3013),
    VELKO_UV_ERROR(EAI_CANCELED, -3003),
    VELKO_UV_ERROR(EAI_FAIL, -3004),
    VELKO_UV_ERROR(EAI_FAMILY, -3005),
    VELKO_UV_ERROR(EAI_MEMORY, -3006),
    VELKO_UV_ERROR(EAI_NODATA, -3007),
    VELKO_UV_ERROR(EAI_NONAME, -3008),
    VELKO_UV_ERROR(EAI_OVERFLOW, -3009),
    VELKO_UV_ERROR(EAI_PROTOCOL, -3014),
    VELKO_UV_ERROR(EAI_SERVICE, -3010),
    VELKO_UV_ERROR(EAI_SOCKTYPE, -3011),
    VELKO_UV_ERROR(EALREADY, -4084),
    VELKO_UV_ERROR(EBADF, -4083),
    VELKO_UV_ERROR(EBUSY, -4082),
    VELKO_UV_ERROR(ECANCELED, -4081),
    VELKO_UV_ERROR(ECHARSET, -4080),
    VELKO_UV_ERROR(ECONNABORTED, -4079),
    VELKO_UV_ERROR(ECONNREFUSED, -4078),
    VELKO_UV_ERROR(ECONNRESET, -4077),
    VELKO_UV_ERROR(EDESTADDRREQ, -4076),
    VELKO_UV_ERROR(EEXIST, -4075),
    VELKO_UV_ERROR(EFAULT, -4074),
    VELKO_UV_ERROR(EFBIG, -4036),
    VELKO_UV_ERROR(EHOSTUNREACH, -4073),
    VELKO_UV_ERROR(EINTR, -4072),
    VELKO_UV_ERROR(EINVAL, -4071),
    VELKO_UV_ERROR(EIO, -4070),
    VELKO_UV_ERROR(EISCONN, -4069),
    VELKO_UV_ERROR(EISDIR, -4068),
    VELKO_UV_ERROR(ELOOP, -4067),
    VELKO_UV_ERROR(EMFILE, -4066),
    VELKO_UV_ERROR(EMSGSIZE, -4065),
    VELKO_UV_ERROR(ENAMETOOLONG, -4064),
    VELKO_UV_ERROR(ENETDOWN, -4063),
    VELKO_UV_ERROR(ENETUNREACH, -4062),
    VELKO_UV_ERROR(ENFILE, -4061),
    VELKO_UV_ERROR(ENOBUFS, -4060),
    VELKO_UV_ERROR(ENODEV, -4059),
    VELKO_UV_ERROR(ENOENT, -4058),
    VELKO_UV_ERROR(ENOMEM, -4057),
    VELKO_UV_ERROR(ENONET, -4056),
    VELKO_UV_ERROR(ENOPROTOOPT, -4035),
    VELKO_UV_ERROR(ENOSPC, -4055),
    VELKO_UV_ERROR(ENOSYS, -4054),
    VELKO_UV_ERROR(ENOTCONN, -4053),
    VELKO_UV_ERROR(ENOTDIR, -4052),
    VELKO_UV_ERROR(ENOTEMPTY, -4051),
    VELKO_UV_ERROR(ENOTSOCK, -4050),
    VELKO_UV_ERROR(ENOTSUP, -4049),
    VELKO_UV_ERROR(EOVERFLOW, -4026),
    VELKO_UV_ERROR(EPERM, -4048),
    VELKO_UV_ERROR(EPIPE, -4047),
    VELKO_UV_ERROR(EPROTO, -4046),
    VELKO_UV_ERROR(EPROTONOSUPPORT, -4045),
    VELKO_UV_ERROR(EPROTOTYPE, -4044),
    VELKO_UV_ERROR(ERANGE, -4034),
    VELKO_UV_ERROR(EROFS, -4043),
    VELKO_UV_ERROR(ESHUTDOWN, -4042),
    VELKO_UV_ERROR(ESPIPE, -4041),
    VELKO_UV_ERROR(ESRCH, -4040),
    VELKO_UV_ERROR(ETIMEDOUT, -4039),
    VELKO_UV_ERROR(ETXTBSY, -4038),
    VELKO_UV_ERROR(EXDEV, -4037),
    VELKO_UV_ERROR(UNKNOWN, -4094),
    VELKO_UV_ERROR(EOF, -4095),
    VELKO_UV_ERROR(ENXIO, -4033),
    VELKO_UV_ERROR(EMLINK, -4032),
    VELKO_UV_ERROR(EHOSTDOWN, -4031),
    VELKO_UV_ERROR(EREMOTEIO, -4030),
    VELKO_UV_ERROR(ENOTTY, -4029),
    VELKO_UV_ERROR(EFTYPE, -4028),
    VELKO_UV_ERROR(EILSEQ, -4027),
    VELKO_UV_ERROR(ESOCKTNOSUPPORT, -4025),
};
#undef VELKO_UV_ERROR
// Holds the table to the count that the headers state; adding or dropping a row means changing
// this number too.
static_assert(std::size(errors) == 82);

}  // namespace

std::span<const error_row> error_rows() { return errors; }

// On Linux UV_EINVAL is -22; the scan finds that row and answers -4071. Zero is in no row, so a
// caller must sort out success first or it comes back as -4094.
int script_errno(int native) {
  for (const error_row& e : errors)
    if (e.native == native) return e.script;
  return script_unknown;
}

// Goes from the script number back to its row, so that libuv is asked with the native code it
// knows. The answer is then libuv's own string and the buffer stays untouched; otherwise it points
// into the buffer, which must outlive the use of the text.
const char* error_text(int script, std::span<char, 48> buffer) {
  for (const error_row& e : errors)
    if (e.script == script) return uv_strerror(e.native);
  // The longest number, -2147483648, adds 11 characters to the 21 of the prefix, so with the
  // closing zero at most 33 of the 48 bytes are used.
  std::snprintf(buffer.data(), buffer.size(), "Unknown system error %d", script);
  return buffer.data();
}

// Native family numbers differ between systems (AF_INET6 is 10 on Linux), so they are matched by
// constant and never passed through.
int script_family(int native) {
  switch (native) {
    case AF_INET: return script_af_inet;
    case AF_INET6: return script_af_inet6;
    case AF_UNSPEC: return script_af_unspec;
    default: return -1;
  }
}

// The -1 stays distinct from unspecified, which is 0. read_resolution_hints puts the answer into
// ai_family as it is, so a script's 10 arrives there as -1, not as a native family.
int native_family(int script) {
  switch (script) {
    case script_af_inet: return AF_INET;
    case script_af_inet6: return AF_INET6;
    case script_af_unspec: return AF_UNSPEC;
    default: return -1;
  }
}

namespace {

// Each script value is a single bit, which lets a set be translated row by row.
const resolution_flag resolution_flag_rows[] = {
    {"AI_PASSIVE", AI_PASSIVE, 1},       {"AI_CANONNAME", AI_CANONNAME, 2}, {"AI_NUMERICHOST", AI_NUMERICHOST, 4},
    {"AI_V4MAPPED", AI_V4MAPPED, 2048},  {"AI_ALL", AI_ALL, 256},           {"AI_ADDRCONFIG", AI_ADDRCONFIG, 1024},
    {"AI_NUMERICSERV", AI_NUMERICSERV, 8},
};

}  // namespace

std::span<const resolution_flag> resolution_flags() { return resolution_flag_rows; }

// For example 1026 is 1024 + 2 and gives AI_ADDRCONFIG | AI_CANONNAME, while 16 matches no row and
// adds nothing.
int native_resolution_flags(int script) {
  int native = 0;
  for (const resolution_flag& f : resolution_flag_rows)
    if (script & f.script) native |= f.native;
  return native;
}

// The other type bits are the same here.
static_assert(S_IFMT == script_ifmt && S_IFIFO == script_ififo && S_IFCHR == script_ifchr && S_IFDIR == script_ifdir &&
              S_IFREG == script_ifreg && S_IFLNK == script_iflnk);

// A socket of mode 0xC1ED comes out as 0x1ED, its permissions alone; a regular file's 0x81A4 is
// unchanged.
uint32_t script_mode(uint64_t native) {
  uint32_t mode = uint32_t(native);
  uint32_t type = mode & S_IFMT;
  // The whole type field is compared because types share bits: a block device's 0x6000 contains
  // the bits of both a directory (0x4000) and a character device (0x2000).
  return type == S_IFBLK || type == S_IFSOCK ? mode & ~uint32_t(S_IFMT) : mode;
}

}  // namespace qjs::uv
