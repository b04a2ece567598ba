// File methods: the synchronous forms under "$name" and "nameSync", the promise form under the
// plain name. A write copies its bytes behind the request first, so the script may change its
// buffer at once; a read allocates the bytes asked for (at most the largest ArrayBuffer).
#include "xdomjs/uv/xuv-fs/file_class.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>

#include "xdomjs/runtime/function_list.h"
#include "xdomjs/uv/array_buffers.h"
#include "xdomjs/uv/xuv-fs/fs_request.h"

namespace qjs::uv {
namespace {

// Used only when the length is left out or undefined; read(null) converts to 0 and asks for
// nothing.
constexpr uint64_t default_read_length = 65536;

// The position argument: -1, the current position, when it is undefined.
bool position_arg(JSContext* ctx, int argc, JSValueConst* argv, int64_t& position) {
  position = -1;
  // read(10) keeps the -1, read(10, 1.9) gives 1, and read(10, null) gives 0, the start of the
  // file. False means the conversion threw and its exception is pending.
  return argc < 2 || JS_IsUndefined(argv[1]) || JS_ToInt64(ctx, &position, argv[1]) == 0;
}

JSValue file_read(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv, int form) {
  file* f = handle_of<file>(ctx, self);
  if (!f) return JS_EXCEPTION;
  uint64_t length = default_read_length;
  // A negative length, as in read(-1), raises its RangeError here, before any memory is taken.
  if (argc > 0 && !JS_IsUndefined(argv[0]) && JS_ToIndex(ctx, &length, argv[0]) < 0) return JS_EXCEPTION;
  int64_t position = -1;
  if (!position_arg(ctx, argc, argv, position)) return JS_EXCEPTION;
  length = std::min<uint64_t>(length, largest_array_buffer);
  // malloc(0) may answer null, which the next line would take for a lack of memory, so read(0)
  // still allocates one byte while buf says 0.
  auto* buffer = static_cast<uint8_t*>(std::malloc(std::max<uint64_t>(length, 1)));
  if (!buffer) return JS_ThrowOutOfMemory(ctx);
  uv_buf_t buf = uv_buf_init(reinterpret_cast<char*>(buffer), unsigned(length));
  // The lambda holds buf and position by reference, so run_fs_call must call it before returning.
  // For a queued read libuv copies the uv_buf_t but not the bytes it points to, so the buffer has
  // to outlive the request.
  return run_fs_call(
      ctx, fs_form(form), self, f,
      [&](uv_loop_t* loop, uv_fs_t* req, uv_fs_cb done) { return uv_fs_read(loop, req, f->fd, &buf, 1, position, done); },
      buffer);
}

// The bytes of the data argument: a string's UTF-8, an ArrayBuffer's, a view's; false with the
// engine's type error for anything else.
class write_data {
public:
  write_data(JSContext* ctx, JSValueConst v) : ctx_(ctx) {
    if (JS_IsString(v)) {
      text_ = JS_ToCStringLen(ctx, &length_, v);
      // The bytes lie inside text_, so they last only as long as this object, whose destructor
      // gives the text back.
      bytes_ = reinterpret_cast<const uint8_t*>(text_);
      ok_ = text_ != nullptr;
    } else if (JS_GetTypedArrayKind(v) >= 0) {
      uint8_t* data = nullptr;
      ok_ = JS_GetViewBytes(v, &data, &length_);
      bytes_ = data;
      if (!ok_) JS_ThrowTypeError(ctx, "ArrayBuffer is detached");
    } else {
      bytes_ = JS_GetArrayBuffer(ctx, &length_, v);
      ok_ = bytes_ != nullptr;
    }
  }
  ~write_data() {
    if (text_) JS_FreeCString(ctx_, text_);
  }
  // A copy would free text_ a second time.
  write_data(const write_data&) = delete;
  write_data& operator=(const write_data&) = delete;

  bool ok() const { return ok_; }
  // Gives a non-null address even when there are no bytes, since memcpy must not get a null
  // source, not even for a length of 0.
  const uint8_t* bytes() const { return bytes_ ? bytes_ : reinterpret_cast<const uint8_t*>(""); }
  size_t length() const { return length_; }

private:
  JSContext* ctx_;
  const char* text_ = nullptr;
  const uint8_t* bytes_ = nullptr;
  size_t length_ = 0;
  bool ok_ = false;
};

JSValue file_write(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv, int form) {
  file* f = handle_of<file>(ctx, self);
  if (!f) return JS_EXCEPTION;
  write_data data(ctx, argc > 0 ? argv[0] : JS_UNDEFINED);
  if (!data.ok()) return JS_EXCEPTION;
  int64_t position = -1;
  if (!position_arg(ctx, argc, argv, position)) return JS_EXCEPTION;
  size_t length = std::min<size_t>(data.length(), largest_array_buffer);
  std::unique_ptr<uint8_t[]> copy;
  const uint8_t* bytes = data.bytes();
  // A synchronous write ends while data still holds its bytes and uses them in place. A queued one
  // outlives data, whose text is freed on return, so it needs a block of its own.
  if (form == promise_form) {
    copy.reset(new (std::nothrow) uint8_t[length ? length : 1]);
    if (!copy) return JS_ThrowOutOfMemory(ctx);
    std::memcpy(copy.get(), bytes, length);
    bytes = copy.get();
  }
  uv_buf_t buf = uv_buf_init(const_cast<char*>(reinterpret_cast<const char*>(bytes)), unsigned(length));
  // Moving copy passes on the ownership but leaves the block where it is, so the address in buf
  // stays good.
  return run_fs_call(
      ctx, fs_form(form), self, f,
      [&](uv_loop_t* loop, uv_fs_t* req, uv_fs_cb done) { return uv_fs_write(loop, req, f->fd, &buf, 1, position, done); },
      nullptr, std::move(copy));
}

JSValue file_close(JSContext* ctx, JSValueConst self, int, JSValueConst*, int form) {
  file* f = handle_of<file>(ctx, self);
  if (!f) return JS_EXCEPTION;
  // The descriptor number is not cleared here: file_closed does that once the close has succeeded.
  return run_fs_call(ctx, fs_form(form), self, f,
                     [&](uv_loop_t* loop, uv_fs_t* req, uv_fs_cb done) { return uv_fs_close(loop, req, f->fd, done); });
}

JSValue file_stat(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  file* f = handle_of<file>(ctx, self);
  if (!f) return JS_EXCEPTION;
  return run_fs_call(ctx, promise_form, self, f,
                     [&](uv_loop_t* loop, uv_fs_t* req, uv_fs_cb done) { return uv_fs_fstat(loop, req, f->fd, done); });
}

JSValue file_fileno(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  file* f = handle_of<file>(ctx, self);
  // After a close this answers -1 rather than an error, because the object keeps its handle.
  return f ? JS_NewInt32(ctx, f->fd) : JS_EXCEPTION;
}

JSValue file_path(JSContext* ctx, JSValueConst self) {
  file* f = handle_of<file>(ctx, self);
  // The caller gets a reference of its own; the handle keeps the one that finalize_handle frees.
  return f ? JS_DupValue(ctx, f->path) : JS_EXCEPTION;
}

// The magic number reaches the method as its form, so one function serves three names. "stat" has
// no form to choose and always answers a promise.
const JSCFunctionListEntry file_members[] = {
    entry::method_magic("read", 2, file_read, promise_form),
    entry::method_magic("$read", 2, file_read, sync_form),
    entry::method_magic("readSync", 2, file_read, sync_form),
    entry::method_magic("write", 2, file_write, promise_form),
    entry::method_magic("$write", 2, file_write, sync_form),
    entry::method_magic("writeSync", 2, file_write, sync_form),
    entry::method_magic("close", 0, file_close, promise_form),
    entry::method_magic("$close", 0, file_close, sync_form),
    entry::method_magic("closeSync", 0, file_close, sync_form),
    entry::method("fileno", 0, file_fileno),
    entry::method("stat", 0, file_stat),
    entry::getter("path", file_path, JS_PROP_CONFIGURABLE),
    entry::string_property("[Symbol.toStringTag]", "File", JS_PROP_CONFIGURABLE),
};

}  // namespace

file::~file() { close_now(); }

void file::close_now() {
  if (fd < 0) return;
  uv_fs_t req{};
  // With no callback libuv closes at once and needs no loop. The result is dropped, as a
  // destructor has no one to report it to.
  uv_fs_close(nullptr, &req, fd, nullptr);
  uv_fs_req_cleanup(&req);
  fd = -1;
}

JSValue new_file(JSContext* ctx, uv_file fd, const char* path) {
  // The field pointer selects the template that makes the file and takes over the descriptor,
  // closing it on failure.
  return new_handle_object(ctx, &file::fd, fd, path);
}

void file_closed(JSContext* ctx, file& f) {
  // Without this the destructor would close the number again, by then perhaps given to another
  // open file.
  f.fd = -1;
  JS_FreeValue(ctx, f.path);
  // Undefined holds no reference, so finalize_handle can free the path again without harm.
  f.path = JS_UNDEFINED;
}

void init_file_class(JSContext* ctx) {
  init_handle_class(ctx, handle_class_id<file>(), "File", finalize_handle_object<file>, file_members, int(std::size(file_members)));
}

}  // namespace qjs::uv
