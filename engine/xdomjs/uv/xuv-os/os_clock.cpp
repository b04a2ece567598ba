// The clocks: libuv's high-resolution one, and the system time from the system file time.
#include <sysinfoapi.h>
#include <uv.h>

#include "xdomjs/uv/xuv-os/os_functions.h"

namespace qjs::uv {
namespace {

constexpr uint64_t file_time_of_1970 = 116444736000000000ull;  // in 100-ns units since 1601
constexpr uint64_t file_units_per_second = 10000000;
constexpr uint64_t file_units_per_millisecond = 10000;

}  // namespace

JSValue sys_os_hrtime(JSContext* ctx, JSValueConst, int, JSValueConst*) { return JS_NewBigUint64(ctx, uv_hrtime()); }

JSValue sys_os_gettimeofday(JSContext* ctx, JSValueConst, int, JSValueConst*) {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  uint64_t since_1970 = (uint64_t(now.dwHighDateTime) << 32 | now.dwLowDateTime) - file_time_of_1970;
  uint64_t ms = since_1970 / file_units_per_second * 1000 + since_1970 % file_units_per_second / file_units_per_millisecond;
  return JS_NewInt64(ctx, int64_t(ms));
}

}  // namespace qjs::uv
