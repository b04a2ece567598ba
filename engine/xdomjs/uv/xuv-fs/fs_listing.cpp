// "readdir": the promise form opens the folder as a Dir that scripts read an entry at a time;
// the synchronous form lists it whole, and a read that fails midway raises its error rather
// than answer the entries read so far as if they were all.
#include <cstdint>
#include <iterator>

#include "xdomjs/uv/xuv-fs/dir_class.h"
#include "xdomjs/uv/xuv-fs/fs_functions.h"
#include "xdomjs/uv/xuv-fs/fs_request.h"
#include "xdomjs/uv/xuv-fs/path_argument.h"

namespace qjs::uv {
namespace {

constexpr unsigned entries_per_read = 64;
// What read_entries answers when an entry object could not be made: no libuv code.
constexpr int entry_not_made = INT32_MIN;

// An open folder, closed when it goes.
struct open_folder {
  uv_dir_t* handle = nullptr;
  ~open_folder() {
    if (!handle) return;
    uv_fs_t req{};
    uv_fs_closedir(nullptr, &req, handle, nullptr);
    uv_fs_req_cleanup(&req);
  }
};

// Appends the entries of one read to the array; the count read, 0 at the end, libuv's code, or
// entry_not_made with the exception pending.
int read_entries(JSContext* ctx, uv_dir_t* handle, JSValueConst list, uint32_t& count) {
  uv_dirent_t entries[entries_per_read];
  handle->dirents = entries;
  handle->nentries = std::size(entries);
  uv_fs_t req{};
  int n = uv_fs_readdir(nullptr, &req, handle, nullptr);
  for (int i = 0; i < n; ++i) {
    JSValue entry = new_dir_entry(ctx, entries[i]);
    if (JS_IsException(entry) || JS_DefinePropertyValueUint32(ctx, list, count++, entry, JS_PROP_C_W_E) < 0) {
      n = entry_not_made;
      break;
    }
  }
  uv_fs_req_cleanup(&req);
  return n;
}

JSValue list_folder(JSContext* ctx, const char* path) {
  open_folder folder;
  uv_fs_t req{};
  int rc = uv_fs_opendir(nullptr, &req, path, nullptr);
  folder.handle = rc < 0 ? nullptr : static_cast<uv_dir_t*>(req.ptr);
  uv_fs_req_cleanup(&req);
  if (rc < 0) return throw_errno(ctx, rc);
  JSValue list = JS_NewArray(ctx);
  if (JS_IsException(list)) return list;
  uint32_t count = 0;
  for (int n; (n = read_entries(ctx, folder.handle, list, count)) != 0;) {
    if (n > 0) continue;
    JS_FreeValue(ctx, list);
    return n == entry_not_made ? JS_EXCEPTION : throw_errno(ctx, n);
  }
  return list;
}

}  // namespace

JSValue fs_readdir(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv, int form) {
  path_buffer path;
  if (path_arg_to_utf8(ctx, argc, argv, 0, path) < 0) return JS_EXCEPTION;
  if (form == sync_form) return list_folder(ctx, path.text);
  return run_fs_call(ctx, promise_form, JS_UNDEFINED, nullptr,
                     [&](uv_loop_t* loop, uv_fs_t* req, uv_fs_cb done) { return uv_fs_opendir(loop, req, path.text, done); });
}

}  // namespace qjs::uv
