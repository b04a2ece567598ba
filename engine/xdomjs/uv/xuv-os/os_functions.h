// The operating-system functions of "@sys": time, the system's name, the environment, the
// folders, the terminal test and random bytes, each a file of this folder by what it reads.
#pragma once

#include "quickjs.h"

namespace qjs {

// Makes the functions and sets them as the module's exports of their names; 0 or -1.
int uv_os_register(JSContext* ctx, JSModuleDef* m);

namespace uv {

JSValue sys_os_hrtime(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue sys_os_gettimeofday(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue sys_os_uname(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue sys_os_isatty(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue sys_os_environ(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue sys_os_getenv(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue sys_os_setenv(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue sys_os_unsetenv(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
// cwd (magic 0), homedir (1), tmpdir (2), exepath (3).
JSValue sys_os_folder(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv, int which);
JSValue sys_os_random(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);

}  // namespace uv
}  // namespace qjs
