#include "xdomjs/uv/xuv-fs/stat_object.h"

#include "xdomjs/uv/object_properties.h"
#include "xdomjs/uv/script_values.h"

namespace qjs::uv {
namespace {

double seconds_of(const uv_timespec_t& t) { return double(t.tv_sec) + double(t.tv_nsec) * 1e-9; }

}  // namespace

JSValue new_stat(JSContext* ctx, const uv_stat_t& st) {
  JSValue obj = JS_NewObject(ctx);
  if (JS_IsException(obj)) return obj;
  uint32_t mode = script_mode(st.st_mode);
  struct {
    const char* name;
    uint64_t value;
  } const counts[] = {
      {"st_nlink", st.st_nlink}, {"st_uid", st.st_uid},     {"st_gid", st.st_gid},
      {"st_rdev", st.st_rdev},   {"st_ino", st.st_ino},     {"st_size", st.st_size},
      {"st_blksize", st.st_blksize}, {"st_blocks", st.st_blocks}, {"st_flags", st.st_flags},
      {"st_gen", st.st_gen},
  };
  struct {
    const char* name;
    const uv_timespec_t& time;
  } const times[] = {
      {"st_atime", st.st_atim}, {"st_mtime", st.st_mtim}, {"st_ctime", st.st_ctim}, {"st_birthtime", st.st_birthtim},
  };
  bool made = define_property(ctx, obj, "st_dev", JS_NewBigInt64(ctx, int64_t(st.st_dev))) &&
              define_property(ctx, obj, "st_mode", JS_NewUint32(ctx, mode));
  for (const auto& c : counts) made = made && define_property(ctx, obj, c.name, JS_NewBigInt64(ctx, int64_t(c.value)));
  for (const auto& t : times) made = made && define_property(ctx, obj, t.name, JS_NewFloat64(ctx, seconds_of(t.time)));
  uint32_t type = mode & script_ifmt;
  const char* flag = type == script_ifreg ? "isFile" : type == script_ifdir ? "isDirectory" : type == script_iflnk ? "isSymbolicLink" : nullptr;
  if (made && flag) made = define_property(ctx, obj, flag, JS_TRUE);
  if (made) return obj;
  JS_FreeValue(ctx, obj);
  return JS_EXCEPTION;
}

}  // namespace qjs::uv
