// The functions of one path or two: each converts its paths and runs one libuv call.
#include <cstring>

#include "xdomjs/uv/xuv-fs/fs_functions.h"
#include "xdomjs/uv/xuv-fs/fs_request.h"
#include "xdomjs/uv/xuv-fs/open_flags.h"
#include "xdomjs/uv/xuv-fs/path_argument.h"

namespace qjs::uv {
namespace {

constexpr int default_open_mode = 0666;
constexpr int default_folder_mode = 0777;

bool no_more_arguments() { return true; }

// A call on the first argument's path: start(loop, req, path, completion), once the path and
// then the other arguments (read_rest answers false with an exception pending) converted.
template <class Start, class ReadRest = bool (*)()>
JSValue one_path_call(JSContext* ctx, int argc, JSValueConst* argv, int form, Start&& start,
                      ReadRest&& read_rest = no_more_arguments) {
  path_buffer path;
  if (path_arg_to_utf8(ctx, argc, argv, 0, path) < 0 || !read_rest()) return JS_EXCEPTION;
  return run_fs_call(ctx, fs_form(form), JS_UNDEFINED, nullptr,
                     [&](uv_loop_t* loop, uv_fs_t* req, uv_fs_cb done) { return start(loop, req, path.text, done); });
}

// A call on the first two arguments' paths.
template <class Start>
JSValue two_path_call(JSContext* ctx, int argc, JSValueConst* argv, int form, Start&& start) {
  path_buffer from, to;
  if (path_arg_to_utf8(ctx, argc, argv, 0, from) < 0 || path_arg_to_utf8(ctx, argc, argv, 1, to) < 0) return JS_EXCEPTION;
  return run_fs_call(ctx, fs_form(form), JS_UNDEFINED, nullptr,
                     [&](uv_loop_t* loop, uv_fs_t* req, uv_fs_cb done) { return start(loop, req, from.text, to.text, done); });
}

// A call on a name template, the first argument as text without path conversion (a zero in
// it, which would cut it short, is refused with UV_EINVAL).
template <class Start>
JSValue template_call(JSContext* ctx, int argc, JSValueConst* argv, Start&& start) {
  size_t length = 0;
  const char* name = JS_ToCStringLen(ctx, &length, argc > 0 ? argv[0] : JS_UNDEFINED);
  if (!name) return JS_EXCEPTION;
  if (std::strlen(name) != length) {
    JS_FreeCString(ctx, name);
    return throw_errno(ctx, UV_EINVAL);
  }
  JSValue result = run_fs_call(ctx, promise_form, JS_UNDEFINED, nullptr,
                               [&](uv_loop_t* loop, uv_fs_t* req, uv_fs_cb done) { return start(loop, req, name, done); });
  JS_FreeCString(ctx, name);
  return result;
}

// ToInt32 of the argument, or the default when it is undefined (number_only: when it is no
// number).
bool mode_arg(JSContext* ctx, int argc, JSValueConst* argv, int index, int missing, bool number_only, int32_t& mode) {
  mode = missing;
  JSValueConst v = index < argc ? argv[index] : JS_UNDEFINED;
  if (number_only ? !JS_IsNumber(v) : JS_IsUndefined(v)) return true;
  return JS_ToInt32(ctx, &mode, v) == 0;
}

// A call on the first argument's path and the second's mode (see mode_arg).
template <class Start>
JSValue path_and_mode_call(JSContext* ctx, int argc, JSValueConst* argv, int form, int missing, bool number_only,
                           Start&& start) {
  int32_t mode = 0;
  return one_path_call(ctx, argc, argv, form, [&](uv_loop_t* loop, uv_fs_t* req, const char* path, uv_fs_cb done) {
    return start(loop, req, path, mode, done);
  }, [&] { return mode_arg(ctx, argc, argv, 1, missing, number_only, mode); });
}

}  // namespace

JSValue fs_open(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv, int form) {
  int flags = 0;
  int32_t mode = 0;
  auto read_modes = [&] {
    size_t length = 0;
    const char* text = JS_ToCStringLen(ctx, &length, argc > 1 ? argv[1] : JS_UNDEFINED);
    if (!text) return false;
    flags = open_flags(text, length);
    JS_FreeCString(ctx, text);
    return mode_arg(ctx, argc, argv, 2, default_open_mode, false, mode);
  };
  return one_path_call(ctx, argc, argv, form, [&](uv_loop_t* loop, uv_fs_t* req, const char* path, uv_fs_cb done) {
    return uv_fs_open(loop, req, path, flags, mode, done);
  }, read_modes);
}

template <one_path_start start>
JSValue fs_one_path(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv, int form) {
  return one_path_call(ctx, argc, argv, form, start);
}
template JSValue fs_one_path<uv_fs_stat>(JSContext*, JSValueConst, int, JSValueConst*, int);
template JSValue fs_one_path<uv_fs_lstat>(JSContext*, JSValueConst, int, JSValueConst*, int);
template JSValue fs_one_path<uv_fs_realpath>(JSContext*, JSValueConst, int, JSValueConst*, int);
template JSValue fs_one_path<uv_fs_unlink>(JSContext*, JSValueConst, int, JSValueConst*, int);
template JSValue fs_one_path<uv_fs_rmdir>(JSContext*, JSValueConst, int, JSValueConst*, int);

JSValue fs_rename(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv, int form) {
  return two_path_call(ctx, argc, argv, form, uv_fs_rename);
}

JSValue fs_chmod(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv, int form) {
  return path_and_mode_call(ctx, argc, argv, form, 0, false, uv_fs_chmod);
}

JSValue fs_mkdir(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv, int form) {
  return path_and_mode_call(ctx, argc, argv, form, default_folder_mode, true, uv_fs_mkdir);
}

JSValue fs_copyfile(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv, int form) {
  int32_t flags = 0;
  if (!mode_arg(ctx, argc, argv, 2, 0, true, flags)) return JS_EXCEPTION;
  return two_path_call(ctx, argc, argv, form, [&](uv_loop_t* loop, uv_fs_t* req, const char* from, const char* to, uv_fs_cb done) {
    return uv_fs_copyfile(loop, req, from, to, flags, done);
  });
}

JSValue fs_mkdtemp(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv, int) {
  return template_call(ctx, argc, argv, uv_fs_mkdtemp);
}

JSValue fs_mkstemp(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv, int) {
  return template_call(ctx, argc, argv, uv_fs_mkstemp);
}

}  // namespace qjs::uv
