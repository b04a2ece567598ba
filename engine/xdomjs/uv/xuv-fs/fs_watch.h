// The native record behind a WatchFS. The kernel's file-system events watch one folder each, not
// its tree, so a folder watch keeps one libuv event handle per folder of the tree: it adds the
// handles of folders that appear and drops those of folders that go, and names every change
// relative to the watched folder. A folder the kernel refuses to watch (its per-user limit of
// watches) reaches the callback as that folder's name with the error as status.
//
// The record is an entity of the thread's dispatcher, so a dispatcher that shuts down closes its
// handles, and an operation of its script context, so a context that ends its script life lets
// go of the callback. The WatchFS object holds one reference, the dispatcher's list another and
// every open handle one, until libuv has closed it. The object is not held: a watch the script
// drops ends when the object is collected.
#pragma once

#include <uv.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "quickjs.h"
#include "tool/async/entity.h"
#include "xdomjs/uv/pending_operation.h"

namespace qjs::uv {

class fs_watch;

// One libuv handle of a watch: the watched folder itself (relative name "") or a folder of its
// tree, known by its inode so that a folder renamed over another is told apart.
struct watched_folder {
  uv_fs_event_t handle{};
  fs_watch* owner = nullptr;
  std::string relative;  // "" for the watched path, else "sub/folder"
  uint64_t device = 0, inode = 0;
};

class fs_watch final : public tool::async::entity, public pending_operation {
public:
  // The callback is the record's own reference; the object is the WatchFS, not held.
  fs_watch(JSContext* ctx, JSValueConst object, JSValueConst callback);

  // Starts the handle of the path and, for a folder, those of its tree; 0, or libuv's code when
  // the path itself cannot be watched (nothing stays on the loop then).
  int start(const char* path);
  // Ends the watch: the callback goes and every handle closes (close_watch of the object).
  void close(JSRuntime* rt);
  // The path given to libuv, into the buffer: libuv's code (UV_ENOBUFS for a longer one,
  // UV_EINVAL once closed) or 0 with the length.
  int path(char* buffer, size_t& size) const;
  // Marks the callback for the collector.
  void mark(JSRuntime* rt, JS_MarkFunc* mark_func) const { JS_MarkValue(rt, callback_, mark_func); }

  // A change a handle reported (on_fs_event).
  void changed(watched_folder& folder, const char* name, int events, int status);
  // A handle finished closing.
  void folder_closed(watched_folder* folder);
  // The folders of the tree refused so far reach the callback.
  void report_refused();

  void shutdown() override { close_folders(); }
  bool is_alive() override { return open_handles_ > 0; }
  bool is_finished() override { return open_handles_ == 0; }

protected:
  void free_script_values(JSRuntime* rt) override { close(rt); }

private:
  ~fs_watch() override = default;

  // Starts a handle on the folder (relative to the watched one); 0 or libuv's code.
  int watch_folder(const std::string& relative);
  // Watches the folder and every folder below it; refusals are kept for report_refused.
  void watch_tree(const std::string& relative);
  // Closes the handles of the folder and of every folder below it.
  void drop_tree(const std::string& relative);
  void close_folders();
  // The folder's handle is kept, added or dropped as the entry now on disk is a folder or not
  // (renew: dropped first in any case).
  void follow_entry(const std::string& relative, bool renew = false);
  std::string full_path(const std::string& relative) const;
  // Calls the callback with `this` the object; an exception is reported, the watch goes on.
  void call(const std::string& name, int events, int status);

  JSValue object_;                   // the WatchFS, not held; undefined once closed
  JSValue callback_ = JS_UNDEFINED;  // undefined once closed
  std::string root_;                 // the path given to libuv
  bool tree_ = false;                // the path is a folder
  std::map<std::string, watched_folder*> folders_;  // by relative name; dropped ones leave at once
  std::vector<std::pair<std::string, int>> refused_;  // folders not watched, with libuv's code
  int open_handles_ = 0;
};

// The libuv completion of every handle of a watch.
void on_fs_event(uv_fs_event_t* handle, const char* name, int events, int status);

}  // namespace qjs::uv
