// The native side of a File or a Dir. Its requests keep it while they run, counting themselves
// in it, so that a script object collected meanwhile (its context ending its script life) leaves
// it to the last of them, which closes what is still open and frees it: nothing closes a
// descriptor or a folder that a worker thread is still using.
#pragma once

#include <memory>
#include <new>

#include "quickjs.h"

namespace qjs::uv {

struct fs_handle {
  enum class kind { file, dir };
  explicit fs_handle(kind k) : handle_kind(k) {}
  virtual ~fs_handle() = default;  // each kind closes what is open
  fs_handle(const fs_handle&) = delete;
  fs_handle& operator=(const fs_handle&) = delete;

  const kind handle_kind;
  JSValue path = JS_UNDEFINED;  // a string, or undefined once closed
  int in_flight = 0;
  bool orphaned = false;
};

// The class finalizers' part: the path goes; the handle is closed and freed, now or by its last
// request.
void finalize_handle(JSRuntime* rt, fs_handle* h);
// A request of the handle began or ended; the last one of an orphaned handle closes and frees
// it.
void request_began(fs_handle* h);
void request_ended(fs_handle* h);

// The class of the handles of kind T: its id, taken once per process; the handle of an object
// of it (null, with the engine's type error naming the class, for any other value); the
// finalizer of its objects.
template <class T>
JSClassID handle_class_id() {
  static const JSClassID id = [] {
    JSClassID made = 0;
    return JS_NewClassID(&made);
  }();
  return id;
}
template <class T>
T* handle_of(JSContext* ctx, JSValueConst v) {
  return static_cast<T*>(JS_GetOpaque2(ctx, v, handle_class_id<T>()));
}
template <class T>
void finalize_handle_object(JSRuntime* rt, JSValue v) {
  finalize_handle(rt, static_cast<T*>(JS_GetOpaque(v, handle_class_id<T>())));
}

// A new object of the class, owning the handle, with the path; the exception marker, with the
// handle freed (closing what it holds), when it cannot be made.
JSValue new_handle_object(JSContext* ctx, JSClassID id, std::unique_ptr<fs_handle> h, const char* path);
// The same for a new handle of kind T holding what was opened (a descriptor, a folder) in its
// field; what was opened is closed when the object cannot be made.
template <class T, class Opened>
JSValue new_handle_object(JSContext* ctx, Opened T::*field, Opened opened, const char* path) {
  std::unique_ptr<T> h(new (std::nothrow) T());
  if (!h) {
    T unowned;  // closes it as it goes
    unowned.*field = opened;
    return JS_ThrowOutOfMemory(ctx);
  }
  h.get()->*field = opened;
  return new_handle_object(ctx, handle_class_id<T>(), std::move(h), path);
}
// A class of handles, registered in the runtime once, with its prototype made from the member
// table in each context.
void init_handle_class(JSContext* ctx, JSClassID id, const char* name, JSClassFinalizer* finalizer,
                       const JSCFunctionListEntry* members, int count);

}  // namespace qjs::uv
