// "watch" of "fs" and the WatchFS class it answers: a watch of a file or a folder tree that calls
// a script callback(name, events, status) with `this` the WatchFS whenever something changes,
// until "close" or until the object is collected. Scripts see no constructor.
#pragma once

#include "quickjs.h"

namespace qjs::uv {

// "watch"(path, callback): a new WatchFS; TypeError "no callback function provided" without a
// function as second argument, the system error when the path cannot be watched.
JSValue start_watch(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv, int form);
// Ends the watch of the object and detaches its record ("close" and the finalizer).
void close_watch(JSRuntime* rt, JSValueConst object);
// The class and its prototype in the context.
void init_watch_class(JSContext* ctx);

}  // namespace qjs::uv
