// The exports in their table order, with their declared lengths.
#include "xdomjs/uv/xuv-os/os_functions.h"

#include <iterator>

namespace qjs {
namespace uv {
namespace {

// One row for each export: the name serves both as the function's own name and as the export's,
// and the magic reaches the function as its last argument.
struct os_export {
  const char* name;
  int length;
  JSCFunctionMagic* function;
  int magic;
};

// Gives a plain function the signature the table needs and drops the magic. The function is a
// template argument, so each one gets a wrapper of its own.
template <JSCFunction* f>
JSValue without_magic(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv, int) {
  return f(ctx, self, argc, argv);
}

const os_export os_exports[] = {
    {"hrtime", 0, without_magic<sys_os_hrtime>, 0},
    {"gettimeofday", 0, without_magic<sys_os_gettimeofday>, 0},
    {"uname", 0, without_magic<sys_os_uname>, 0},
    {"isatty", 1, without_magic<sys_os_isatty>, 0},
    {"environ", 0, without_magic<sys_os_environ>, 0},
    {"getenv", 0, without_magic<sys_os_getenv>, 0},
    {"setenv", 2, without_magic<sys_os_setenv>, 0},
    {"unsetenv", 1, without_magic<sys_os_unsetenv>, 0},
    {"cwd", 0, sys_os_folder, 0},
    {"homedir", 0, sys_os_folder, 1},
    {"tmpdir", 0, sys_os_folder, 2},
    {"exepath", 0, sys_os_folder, 3},
    {"random", 3, without_magic<sys_os_random>, 0},
};

}  // namespace
}  // namespace uv

int uv_os_register(JSContext* ctx, JSModuleDef* m) {
  for (const uv::os_export& e : uv::os_exports) {
    JSValue f = JS_NewCFunctionMagic(ctx, e.function, e.name, e.length, JS_CFUNC_generic_magic, e.magic);
    // JS_SetModuleExport takes over the function value even when it fails, so nothing is freed
    // here. It fails for a name that was not declared as an export of the module.
    if (JS_IsException(f) || JS_SetModuleExport(ctx, m, e.name, f) < 0) return -1;
  }
  return 0;
}

}  // namespace qjs
