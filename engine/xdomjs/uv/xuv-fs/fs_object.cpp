// The functions' table gives each form its names, as the system documents them; the magic number
// of an entry is its form.
#include "xdomjs/uv/xuv-fs/fs_object.h"

#include <initializer_list>
#include <iterator>
#include <vector>

#include "xdomjs/runtime/function_list.h"
#include "xdomjs/uv/script_values.h"
#include "xdomjs/uv/xuv-fs/dir_class.h"
#include "xdomjs/uv/xuv-fs/file_class.h"
#include "xdomjs/uv/xuv-fs/fs_functions.h"
#include "xdomjs/uv/xuv-fs/fs_request.h"
#include "xdomjs/uv/xuv-fs/stat_object.h"
#include "xdomjs/uv/xuv-fs/watch_class.h"

namespace qjs::uv {
namespace {

// Without the writable and enumerable flags, scripts cannot assign to a constant or meet it in a
// for-in loop over "fs".
constexpr uint8_t constant_flags = JS_PROP_CONFIGURABLE;

const JSCFunctionListEntry fs_constants[] = {
    entry::int_property("UV_DIRENT_UNKNOWN", UV_DIRENT_UNKNOWN, constant_flags),
    entry::int_property("UV_DIRENT_FILE", UV_DIRENT_FILE, constant_flags),
    entry::int_property("UV_DIRENT_DIR", UV_DIRENT_DIR, constant_flags),
    entry::int_property("UV_DIRENT_LINK", UV_DIRENT_LINK, constant_flags),
    entry::int_property("UV_DIRENT_FIFO", UV_DIRENT_FIFO, constant_flags),
    entry::int_property("UV_DIRENT_SOCKET", UV_DIRENT_SOCKET, constant_flags),
    entry::int_property("UV_DIRENT_CHAR", UV_DIRENT_CHAR, constant_flags),
    entry::int_property("UV_DIRENT_BLOCK", UV_DIRENT_BLOCK, constant_flags),
    entry::int_property("UV_FS_COPYFILE_EXCL", UV_FS_COPYFILE_EXCL, constant_flags),
    entry::int_property("UV_FS_COPYFILE_FICLONE", UV_FS_COPYFILE_FICLONE, constant_flags),
    entry::int_property("UV_FS_COPYFILE_FICLONE_FORCE", UV_FS_COPYFILE_FICLONE_FORCE, constant_flags),
    entry::int_property("S_IFMT", int32_t(script_ifmt), constant_flags),
    entry::int_property("S_IFIFO", int32_t(script_ififo), constant_flags),
    entry::int_property("S_IFCHR", int32_t(script_ifchr), constant_flags),
    entry::int_property("S_IFDIR", int32_t(script_ifdir), constant_flags),
    entry::int_property("S_IFBLK", int32_t(script_ifblk), constant_flags),
    entry::int_property("S_IFREG", int32_t(script_ifreg), constant_flags),
    entry::int_property("S_IFSOCK", int32_t(script_ifsock), constant_flags),
    entry::int_property("S_IFLNK", int32_t(script_iflnk), constant_flags),
};

// A function of "fs" with the names of its forms: the promise form's on "fs", the synchronous
// one's on "fs" and on "sync".
struct fs_function {
  // What scripts see as the function's own "length"; it does not limit the arguments passed.
  uint8_t length;
  JSCFunctionMagic* call;
  // An initializer_list only points at its names. They live as long as the table because the
  // struct is an aggregate; a constructor taking the lists would leave them dangling.
  std::initializer_list<const char*> promise_names, sync_names, names_on_sync;
};

// An empty list means the function lacks that form there: "rename" is synchronous only on "sync",
// "watch" has just its promise form, and "splitpath" is synchronous even on "fs". The copyfile row
// makes four entries on "fs" (two promise, two synchronous) and two on "sync".
const fs_function fs_functions[] = {
    {3, fs_open, {"open"}, {"$open", "openSync"}, {"open"}},
    {1, fs_one_path<uv_fs_stat>, {"stat"}, {"$stat", "statSync"}, {"stat"}},
    {1, fs_one_path<uv_fs_lstat>, {"lstat"}, {"$lstat", "lstatSync"}, {"lstat"}},
    {1, fs_one_path<uv_fs_realpath>, {"realpath"}, {"$realpath", "realpathSync"}, {"realpath"}},
    {1, fs_one_path<uv_fs_unlink>, {"unlink"}, {"$unlink", "unlinkSync"}, {"unlink"}},
    {2, fs_rename, {"rename"}, {}, {"rename"}},
    {1, fs_mkdtemp, {"mkdtemp"}, {}, {}},
    {1, fs_mkstemp, {"mkstemp"}, {}, {}},
    {1, fs_one_path<uv_fs_rmdir>, {"rmdir"}, {"$rmdir", "rmdirSync"}, {"rmdir"}},
    {2, fs_chmod, {"chmod"}, {"$chmod", "chmodSync"}, {"chmod"}},
    {2, fs_mkdir, {"mkdir"}, {"$mkdir", "mkdirSync"}, {"mkdir"}},
    {3, fs_copyfile, {"copyfile", "copyFile"}, {"$copyfile", "copyfileSync"}, {"copyfile", "copyFile"}},
    {1, fs_readdir, {"readdir"}, {"$readdir", "readdirSync"}, {"readdir"}},
    {1, fs_read_file, {"readFile", "readfile"}, {"$readFile", "$readfile", "readFileSync"}, {"readFile", "readfile"}},
    {1, start_watch, {"watch"}, {}, {}},
    {1, fs_splitpath, {}, {"splitpath"}, {"splitpath"}},
    {2, fs_match, {}, {"match"}, {"match"}},
};

// The entries of "fs" and of "sync", made from the table once.
struct entry_lists {
  // QuickJS may keep a pointer to an entry and make its function only when the property is first
  // read, so neither vector may change or go away once it has been given to a context.
  std::vector<JSCFunctionListEntry> on_fs, on_sync;
  entry_lists() {
    on_fs.assign(std::begin(fs_constants), std::end(fs_constants));
    for (const fs_function& f : fs_functions) {
      // The same call goes in under each name and only the magic number differs, so a new alias
      // needs nothing but another string in the table.
      for (const char* name : f.promise_names) on_fs.push_back(entry::method_magic(name, f.length, f.call, promise_form));
      for (const char* name : f.sync_names) on_fs.push_back(entry::method_magic(name, f.length, f.call, sync_form));
      for (const char* name : f.names_on_sync) on_sync.push_back(entry::method_magic(name, f.length, f.call, sync_form));
    }
  }
};

const entry_lists& fs_entry_lists() {
  // Built on the first call, then shared by every context and kept until the process ends, as the
  // pointers held by the engine require.
  static const entry_lists lists;
  return lists;
}

}  // namespace

int init_fs(JSContext* ctx, JSModuleDef* m) {
  // The classes come before the functions, so the prototypes are in place before a script can get
  // hold of a File, a Dir or a watcher.
  init_file_class(ctx);
  init_dir_class(ctx);
  init_watch_class(ctx);
  keep_stat_layout(ctx);
  JSValue fs = JS_NewObject(ctx);
  // When the first object fails the second is not tried, so one check covers both. Freeing fs is
  // then harmless, as the exception marker holds no reference.
  JSValue sync = JS_IsException(fs) ? JS_EXCEPTION : JS_NewObject(ctx);
  if (JS_IsException(sync)) {
    JS_FreeValue(ctx, fs);
    return -1;
  }
  const entry_lists& lists = fs_entry_lists();
  JS_SetPropertyFunctionList(ctx, fs, lists.on_fs.data(), int(lists.on_fs.size()));
  JS_SetPropertyFunctionList(ctx, sync, lists.on_sync.data(), int(lists.on_sync.size()));
  // The define call takes over sync even when it fails, so only fs is left to free.
  if (JS_DefinePropertyValueStr(ctx, fs, "sync", sync, JS_PROP_C_W_E) < 0) {
    JS_FreeValue(ctx, fs);
    return -1;
  }
  // This takes over fs as well, whether or not it succeeds, so nothing is freed after it. The
  // module must already have declared the export "fs".
  return JS_SetModuleExport(ctx, m, "fs", fs);
}

}  // namespace qjs::uv
