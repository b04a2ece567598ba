// What the system is: its name as uname reports it, and whether a descriptor is a terminal,
// told as the console tells it: a character device whose console mode can be read.
#include <consoleapi.h>
#include <crtio.h>
#include <fileapi.h>
#include <uv.h>

#include "xdomjs/uv/object_properties.h"
#include "xdomjs/uv/sys_errors.h"
#include "xdomjs/uv/xuv-os/os_functions.h"

namespace qjs::uv {

JSValue sys_os_uname(JSContext* ctx, JSValueConst, int, JSValueConst*) {
  uv_utsname_t name;
  if (int failure = uv_os_uname(&name)) return throw_errno(ctx, failure);
  JSValue obj = JS_NewObjectProto(ctx, JS_NULL);
  if (JS_IsException(obj)) return obj;
  if (define_property(ctx, obj, "sysname", JS_NewString(ctx, name.sysname)) &&
      define_property(ctx, obj, "release", JS_NewString(ctx, name.release)) &&
      define_property(ctx, obj, "version", JS_NewString(ctx, name.version)) &&
      define_property(ctx, obj, "machine", JS_NewString(ctx, name.machine)))
    return obj;
  JS_FreeValue(ctx, obj);
  return JS_EXCEPTION;
}

JSValue sys_os_isatty(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  int32_t fd = 0;
  if (JS_ToInt32(ctx, &fd, argc > 0 ? argv[0] : JS_UNDEFINED) < 0) return JS_EXCEPTION;
  if (fd < 0) return JS_FALSE;
  intptr_t handle = _get_osfhandle(fd);
  if (handle == -1) return JS_FALSE;
  HANDLE h = reinterpret_cast<HANDLE>(handle);
  DWORD mode = 0;
  return JS_NewBool(ctx, GetFileType(h) == FILE_TYPE_CHAR && GetConsoleMode(h, &mode));
}

}  // namespace qjs::uv
