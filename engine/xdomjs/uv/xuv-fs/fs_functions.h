// The functions of the "fs" object, each in the form its entry's magic number names (promise
// or synchronous): the ones of one path or two, the listing of a folder, the reading of a whole
// file, and the text functions "splitpath" and "match".
#pragma once

#include <uv.h>

#include "quickjs.h"

namespace qjs::uv {

// fs_path_functions.cpp. The functions that one libuv call on one path serves (stat, lstat,
// realpath, unlink, rmdir) are one template, made for those calls there.
using one_path_start = int (*)(uv_loop_t* loop, uv_fs_t* req, const char* path, uv_fs_cb done);
template <one_path_start start>
JSValue fs_one_path(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv, int form);
JSValue fs_open(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv, int form);
JSValue fs_rename(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv, int form);
JSValue fs_chmod(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv, int form);
JSValue fs_mkdir(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv, int form);
JSValue fs_copyfile(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv, int form);
// Promise form only: name templates ending in six "X".
JSValue fs_mkdtemp(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv, int form);
JSValue fs_mkstemp(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv, int form);
// fs_listing.cpp: a Dir (promise form) or the array of the folder's entries.
JSValue fs_readdir(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv, int form);
// fs_read_file.cpp
JSValue fs_read_file(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv, int form);
// fs_text_functions.cpp, synchronous only.
JSValue fs_splitpath(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv, int form);
JSValue fs_match(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv, int form);

}  // namespace qjs::uv
