// The process's environment and its folders. Names and values are taken whole (a zero in them
// is refused), so that no other variable than the script named is read or changed.
#include <string>

#include "xdomjs/uv/object_properties.h"
#include "xdomjs/uv/script_text.h"
#include "xdomjs/uv/xuv-os/os_functions.h"
#include "xdomjs/uv/xuv-os/os_texts.h"

namespace qjs::uv {

// The object has no prototype, so a lookup such as "toString" finds a variable of that name or
// nothing.
JSValue sys_os_environ(JSContext* ctx, JSValueConst, int, JSValueConst*) {
  uv_env_item_t* items = nullptr;
  int count = 0;
  if (int failure = uv_os_environ(&items, &count)) return throw_errno(ctx, failure);
  JSValue obj = JS_NewObjectProto(ctx, JS_NULL);
  // A failed definition turns obj into the exception marker, which ends the loop; the items are
  // then freed on the same path as after success.
  for (int i = 0; i < count && !JS_IsException(obj); ++i) {
    if (!define_property(ctx, obj, items[i].name, JS_NewString(ctx, items[i].value))) {
      JS_FreeValue(ctx, obj);
      obj = JS_EXCEPTION;
    }
  }
  uv_os_free_environ(items, count);
  return obj;
}

JSValue sys_os_getenv(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  std::string name;
  if (!whole_text(ctx, argc > 0 ? argv[0] : JS_UNDEFINED, name)) return JS_EXCEPTION;
  // os_text may call the lambda twice, the second time with a larger block, so the name is
  // converted once beforehand and only read inside it.
  return os_text(ctx, [&](char* buffer, size_t* size) { return uv_os_getenv(name.c_str(), buffer, size); });
}

JSValue sys_os_setenv(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  std::string name, value;
  // Both texts are converted before the environment is touched: a value that cannot be converted
  // leaves the variable as it was.
  if (!whole_text(ctx, argc > 0 ? argv[0] : JS_UNDEFINED, name) ||
      !whole_text(ctx, argc > 1 ? argv[1] : JS_UNDEFINED, value))
    return JS_EXCEPTION;
  if (int failure = uv_os_setenv(name.c_str(), value.c_str())) return throw_errno(ctx, failure);
  return JS_UNDEFINED;
}

JSValue sys_os_unsetenv(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  std::string name;
  if (!whole_text(ctx, argc > 0 ? argv[0] : JS_UNDEFINED, name)) return JS_EXCEPTION;
  if (int failure = uv_os_unsetenv(name.c_str())) return throw_errno(ctx, failure);
  return JS_UNDEFINED;
}

JSValue sys_os_folder(JSContext* ctx, JSValueConst, int, JSValueConst*, int which) {
  using folder_call = int (*)(char* buffer, size_t* size);
  // The magic of os_exports is the index here, with no range check, so the two tables must keep
  // the same order: 2, given to "tmpdir", picks uv_os_tmpdir.
  static constexpr folder_call calls[] = {uv_cwd, uv_os_homedir, uv_os_tmpdir, uv_exepath};
  return os_text(ctx, calls[which]);
}

}  // namespace qjs::uv
