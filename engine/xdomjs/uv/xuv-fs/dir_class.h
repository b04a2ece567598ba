// The Dir class of "@sys" (class name "Directory"): an open folder that scripts read an entry
// at a time, with "next" or `for await`. Scripts get Dirs from the promise form of "readdir".
#pragma once

#include <uv.h>

#include "quickjs.h"
#include "xdomjs/uv/xuv-fs/fs_handle.h"

namespace qjs::uv {

struct dir final : fs_handle {
  dir() : fs_handle(kind::dir) {}
  ~dir() override;  // closes the folder
  // Closes the folder, synchronously.
  void close_now();
  uv_dir_t* handle = nullptr;  // null once closed
  uv_dirent_t entry{};         // the slot libuv reads an entry into
  bool done = false;
};

// A new Dir for the open folder and its path; the exception marker, with the folder closed,
// when it cannot be made.
JSValue new_dir(JSContext* ctx, uv_dir_t* handle, const char* path);
// A read of one entry ended: {done: true} when there was none, else {done: false, value:
// {name, type}}; the Dir is done as the result says.
JSValue next_entry_result(JSContext* ctx, dir& d, bool read_one);
// A close succeeded: no folder, no path.
void dir_closed(JSContext* ctx, dir& d);
// A directory entry object {name, type}.
JSValue new_dir_entry(JSContext* ctx, const uv_dirent_t& entry);
// The class and its prototype in the context.
void init_dir_class(JSContext* ctx);

}  // namespace qjs::uv
