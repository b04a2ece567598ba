// A handle of a folder below the watched one reports its own changes (its removal, a rename, its
// attributes) as well as its entries'; its parent reports the same change under the folder's
// name, so those are not passed on. Its removal or rename tells that the handle no longer
// watches what is at its name (a folder made there at once may even have its inode number), so
// the tree watches that name anew. libuv hands such a change over with its name pointing into
// the handle's path, which is how it is told from a change of an entry of the same name.
#include "xdomjs/uv/xuv-fs/fs_watch.h"

#include <sys/stat.h>

#include <cstring>
#include <new>

#include "tool/async/dispatch.h"
#include "xdomjs/runtime/xcontext.h"
#include "xdomjs/uv/script_values.h"

namespace qjs::uv {
namespace {

watched_folder* watched_folder_of(uv_handle_t* h) { return static_cast<watched_folder*>(h->data); }

void watched_folder_closed(uv_handle_t* h) {
  watched_folder* folder = watched_folder_of(h);
  folder->owner->folder_closed(folder);
}

std::string joined_name(const std::string& folder, const char* name) {
  return folder.empty() ? std::string(name) : folder + '/' + name;
}

// The change is the handle's own, not an entry's.
bool names_the_handle_itself(const uv_fs_event_t& handle, const char* name) {
  const char* path = handle.path;
  return path && name >= path && name < path + std::strlen(path);
}

// lstat of the path: true with the record when it answers.
bool entry_status(const std::string& path, uv_stat_t& status) {
  uv_fs_t req{};
  bool found = uv_fs_lstat(nullptr, &req, path.c_str(), nullptr) == 0;
  if (found) status = req.statbuf;
  uv_fs_req_cleanup(&req);
  return found;
}

bool is_folder(const uv_stat_t& status) { return (status.st_mode & S_IFMT) == S_IFDIR; }

// The names of the folders in the folder (symbolic links are not followed: a link back up the
// tree would watch it for ever).
std::vector<std::string> sub_folders(const std::string& path) {
  std::vector<std::string> found;
  uv_fs_t req{};
  if (uv_fs_scandir(nullptr, &req, path.c_str(), 0, nullptr) >= 0) {
    uv_dirent_t entry;
    while (uv_fs_scandir_next(&req, &entry) != UV_EOF) {
      uv_stat_t status;
      if (entry.type == UV_DIRENT_DIR ||
          (entry.type == UV_DIRENT_UNKNOWN && entry_status(path + '/' + entry.name, status) && is_folder(status)))
        found.emplace_back(entry.name);
    }
  }
  uv_fs_req_cleanup(&req);
  return found;
}

// The folder went between its listing and its watch: nothing to report.
bool folder_gone(int code) { return code == UV_ENOENT || code == UV_ENOTDIR; }

}  // namespace

fs_watch::fs_watch(JSContext* ctx, JSValueConst object, JSValueConst callback)
    : entity(tool::async::dispatch::current()),
      pending_operation(ctx),
      object_(object),
      callback_(JS_DupValue(ctx, callback)) {}

int fs_watch::start(const char* path) {
  root_ = path;
  uv_fs_t req{};
  tree_ = uv_fs_stat(nullptr, &req, path, nullptr) == 0 && is_folder(req.statbuf);
  uv_fs_req_cleanup(&req);
  int rc = watch_folder("");
  if (rc < 0) return rc;
  if (tree_) {
    for (const std::string& name : sub_folders(root_)) watch_tree(name);
    // Refusals reach the callback once the script has its WatchFS.
    if (!refused_.empty()) {
      tool::handle<fs_watch> self(this);
      tool::async::dispatch::current()->post([self] { self->report_refused(); });
    }
  }
  return 0;
}

int fs_watch::watch_folder(const std::string& relative) {
  if (folders_.count(relative)) return 0;
  uv_stat_t status{};
  std::string path = full_path(relative);
  if (!relative.empty() && !(entry_status(path, status) && is_folder(status))) return UV_ENOTDIR;
  uv_loop_t* on = loop();
  if (!on) return UV_EINVAL;
  auto* folder = new (std::nothrow) watched_folder();
  if (!folder) return UV_ENOMEM;
  folder->owner = this;
  folder->relative = relative;
  folder->device = status.st_dev;
  folder->inode = status.st_ino;
  folder->handle.data = folder;
  int rc = uv_fs_event_init(on, &folder->handle);
  if (rc < 0) {
    delete folder;
    return rc;
  }
  ++open_handles_;
  add_ref();  // the handle's, until it has closed
  // libuv's recursive flag does nothing here: the tree is this record's own.
  rc = uv_fs_event_start(&folder->handle, on_fs_event, path.c_str(), 0);
  if (rc < 0)
    uv_close(reinterpret_cast<uv_handle_t*>(&folder->handle), watched_folder_closed);
  else
    folders_[relative] = folder;
  return rc;
}

void fs_watch::watch_tree(const std::string& relative) {
  std::vector<std::string> pending{relative};
  while (!pending.empty()) {
    std::string next = std::move(pending.back());
    pending.pop_back();
    if (int rc = watch_folder(next); rc < 0) {
      if (!folder_gone(rc)) refused_.emplace_back(next, rc);
      continue;
    }
    for (const std::string& name : sub_folders(full_path(next))) pending.push_back(next + '/' + name);
  }
}

void fs_watch::drop_tree(const std::string& relative) {
  // The folder, then the names that start with it and "/" ('0' follows '/').
  auto it = folders_.lower_bound(relative);
  auto end = folders_.lower_bound(relative + '0');
  while (it != end) {
    const std::string& name = it->first;
    if (name.size() == relative.size() || name[relative.size()] == '/') {
      uv_close(reinterpret_cast<uv_handle_t*>(&it->second->handle), watched_folder_closed);
      it = folders_.erase(it);
    } else {
      ++it;
    }
  }
}

void fs_watch::close_folders() {
  for (auto& [name, folder] : folders_) uv_close(reinterpret_cast<uv_handle_t*>(&folder->handle), watched_folder_closed);
  folders_.clear();
  refused_.clear();
}

void fs_watch::follow_entry(const std::string& relative, bool renew) {
  if (renew) drop_tree(relative);
  uv_stat_t status{};
  bool folder = entry_status(full_path(relative), status) && is_folder(status);
  auto it = folders_.find(relative);
  if (it != folders_.end() && (!folder || it->second->inode != status.st_ino || it->second->device != status.st_dev)) {
    drop_tree(relative);
    it = folders_.end();
  }
  if (folder && it == folders_.end()) watch_tree(relative);
}

std::string fs_watch::full_path(const std::string& relative) const {
  return relative.empty() ? root_ : root_ + '/' + relative;
}

void fs_watch::close(JSRuntime* rt) {
  JSValue callback = callback_;
  callback_ = JS_UNDEFINED;
  object_ = JS_UNDEFINED;
  close_folders();
  JS_FreeValueRT(rt, callback);
}

int fs_watch::path(char* buffer, size_t& size) const {
  auto root = folders_.find("");
  if (root == folders_.end()) return UV_EINVAL;
  return uv_fs_event_getpath(&root->second->handle, buffer, &size);
}

void fs_watch::changed(watched_folder& folder, const char* name, int events, int status) {
  if (JS_IsUndefined(callback_)) return;
  if (status < 0 || !name) {
    call(folder.relative, events, status);
    return;
  }
  if (names_the_handle_itself(folder.handle, name)) {
    if (folder.relative.empty())
      call(name, events, status);
    else if (events & UV_RENAME)
      follow_entry(folder.relative, true);  // closes this handle
    return;
  }
  std::string relative = joined_name(folder.relative, name);
  if (tree_ && (events & UV_RENAME)) follow_entry(relative);
  call(relative, events, status);
  report_refused();
}

void fs_watch::report_refused() {
  std::vector<std::pair<std::string, int>> refused = std::move(refused_);
  refused_.clear();
  for (const auto& [relative, code] : refused) call(relative, 0, code);
}

void fs_watch::call(const std::string& name, int events, int status) {
  JSContext* ctx = engine_context();
  if (!ctx || JS_IsUndefined(callback_)) return;
  // Both kept through the call: the callback may close the watch.
  JSValue callback = JS_DupValue(ctx, callback_);
  JSValue self = JS_DupValue(ctx, object_);
  JSValue argv[] = {JS_NewStringLen(ctx, name.data(), name.size()), JS_NewInt32(ctx, events),
                    JS_NewInt32(ctx, status < 0 ? script_errno(status) : status)};
  JSValue result = JS_IsException(argv[0]) ? JS_EXCEPTION : JS_Call(ctx, callback, self, 3, argv);
  if (JS_IsException(result)) xcontext(ctx).report_exception();
  JS_FreeValue(ctx, result);
  for (JSValue v : argv) JS_FreeValue(ctx, v);
  JS_FreeValue(ctx, self);
  JS_FreeValue(ctx, callback);
}

void fs_watch::folder_closed(watched_folder* folder) {
  delete folder;
  --open_handles_;
  release();  // the record may go here
}

void on_fs_event(uv_fs_event_t* handle, const char* name, int events, int status) {
  watched_folder* folder = watched_folder_of(reinterpret_cast<uv_handle_t*>(handle));
  // Held through the delivery: a callback that closes the watch and runs the loop (a modal
  // dialog) would otherwise see the last handle close and the record go under `changed`.
  tool::handle<fs_watch> owner(folder->owner);
  owner->changed(*folder, name, events, status);
}

}  // namespace qjs::uv
