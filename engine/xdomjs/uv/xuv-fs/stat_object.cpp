// A stat result is made as often as scripts stat, so its property names are atoms made once per
// context and held there with objects that keep its shapes (uv::context_state); a context that
// no script context owns makes them for each result.
#include "xdomjs/uv/xuv-fs/stat_object.h"

#include <algorithm>
#include <iterator>

#include "xdomjs/runtime/context.h"
#include "xdomjs/uv/script_values.h"

namespace qjs::uv {
namespace {

// The names in the order of the result: the device, the mode, the ten counts, the four times,
// and the one type flag that applies.
constexpr const char* stat_property_names[] = {
    "st_dev",   "st_mode",  "st_nlink", "st_uid",   "st_gid",       "st_rdev", "st_ino",      "st_size",       "st_blksize",
    "st_blocks", "st_flags", "st_gen",  "st_atime", "st_mtime",     "st_ctime", "st_birthtime", "isFile", "isDirectory",
    "isSymbolicLink",
};
static_assert(std::size(stat_property_names) == stat_name_count);
constexpr size_t first_flag = 16;

double seconds_of(const uv_timespec_t& t) { return double(t.tv_sec) + double(t.tv_nsec) * 1e-9; }

// The index of the result's type flag, or none.
size_t type_flag(uint32_t mode) {
  switch (mode & script_ifmt) {
    case script_ifreg: return first_flag;
    case script_ifdir: return first_flag + 1;
    case script_iflnk: return first_flag + 2;
    default: return stat_name_count;
  }
}

// The values of the result, in its order (the flag last, when there is one); how many.
size_t stat_values(JSContext* ctx, const uv_stat_t& st, JSValue (&values)[stat_name_count], size_t& flag) {
  uint32_t mode = script_mode(st.st_mode);
  const uint64_t counts[] = {st.st_nlink,  st.st_uid,    st.st_gid,    st.st_rdev,  st.st_ino,
                             st.st_size,   st.st_blksize, st.st_blocks, st.st_flags, st.st_gen};
  const uv_timespec_t* times[] = {&st.st_atim, &st.st_mtim, &st.st_ctim, &st.st_birthtim};
  size_t n = 0;
  values[n++] = JS_NewBigInt64(ctx, int64_t(st.st_dev));
  values[n++] = JS_NewUint32(ctx, mode);
  for (uint64_t c : counts) values[n++] = JS_NewBigInt64(ctx, int64_t(c));
  for (const uv_timespec_t* t : times) values[n++] = JS_NewFloat64(ctx, seconds_of(*t));
  flag = type_flag(mode);
  if (flag < stat_name_count) values[n++] = JS_TRUE;
  return n;
}

// The atom of each name: the context's own, else made here and freed with the holder.
class stat_atoms {
public:
  explicit stat_atoms(JSContext* ctx) : ctx_(ctx) {
    qjs::context* c = qjs::context::of(ctx);
    if (c && c->sys.stat_names[0]) {
      atoms_ = c->sys.stat_names;
      return;
    }
    for (size_t i = 0; i < stat_name_count; ++i) made_[i] = JS_NewAtom(ctx, stat_property_names[i]);
    atoms_ = made_;
    own_ = true;
  }
  ~stat_atoms() {
    if (own_)
      for (JSAtom a : made_) JS_FreeAtom(ctx_, a);
  }
  stat_atoms(const stat_atoms&) = delete;
  stat_atoms& operator=(const stat_atoms&) = delete;
  JSAtom operator[](size_t i) const { return atoms_[i]; }

private:
  JSContext* ctx_;
  const uint32_t* atoms_ = nullptr;
  uint32_t made_[stat_name_count] = {};
  bool own_ = false;
};

}  // namespace

JSValue new_stat(JSContext* ctx, const uv_stat_t& st) {
  JSValue values[stat_name_count];
  size_t flag = stat_name_count;
  size_t count = stat_values(ctx, st, values, flag);
  JSValue obj = JS_NewObject(ctx);
  stat_atoms atoms(ctx);
  bool made = !JS_IsException(obj);
  for (size_t i = 0; i < count; ++i) {
    JSAtom name = atoms[i < first_flag ? i : flag];
    if (!made || JS_IsException(values[i]) || !name) {
      JS_FreeValue(ctx, values[i]);
      made = false;
      continue;
    }
    made = JS_DefinePropertyValue(ctx, obj, name, values[i], JS_PROP_C_W_E) >= 0;  // takes the value
  }
  if (made) return obj;
  JS_FreeValue(ctx, obj);
  return JS_EXCEPTION;
}

// The runtime shares a shape between objects only while one holds it, and a result goes
// through one shape for each name it gets: an object for each of them, holding the first names
// (the sixteen fields, then each type flag after them), lets every result find its shapes made.
void keep_stat_layout(JSContext* ctx) {
  qjs::context* c = qjs::context::of(ctx);
  if (!c || c->sys.stat_names[0]) return;
  for (size_t i = 0; i < stat_name_count; ++i) c->sys.stat_names[i] = JS_NewAtom(ctx, stat_property_names[i]);
  for (size_t i = 0; i < stat_name_count; ++i) {
    JSValue holder = JS_NewObject(ctx);
    for (size_t k = 0; k < std::min(i + 1, first_flag) && !JS_IsException(holder); ++k)
      JS_DefinePropertyValue(ctx, holder, c->sys.stat_names[k], JS_UNDEFINED, JS_PROP_C_W_E);
    if (i >= first_flag && !JS_IsException(holder))
      JS_DefinePropertyValue(ctx, holder, c->sys.stat_names[i], JS_UNDEFINED, JS_PROP_C_W_E);
    c->sys.stat_shapes[i] = JS_IsException(holder) ? JSValue{} : holder;
  }
}

}  // namespace qjs::uv
