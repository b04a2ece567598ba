// The File class of "@sys": an open file descriptor with read, write, close and stat in both
// forms. Scripts get Files from "open" and "mkstemp" only.
#pragma once

#include <uv.h>

#include "quickjs.h"
#include "xdomjs/uv/xuv-fs/fs_handle.h"

namespace qjs::uv {

struct file final : fs_handle {
  file() : fs_handle(kind::file) {}
  ~file() override;  // closes the descriptor
  // Closes the descriptor, synchronously.
  void close_now();
  uv_file fd = -1;
};

// A new File for the descriptor and the path; the exception marker, with the descriptor
// closed, when it cannot be made.
JSValue new_file(JSContext* ctx, uv_file fd, const char* path);
// A close succeeded: no descriptor, no path.
void file_closed(JSContext* ctx, file& f);
// The class and its prototype in the context.
void init_file_class(JSContext* ctx);

}  // namespace qjs::uv
