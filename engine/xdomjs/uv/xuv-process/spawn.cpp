// spawn(args, options): the child starts on the thread's loop with the argument vector as given,
// its standard streams inherited, piped (a Pipe object each) or ignored, and the options read in
// the order env, cwd, uid, gid, stdin, stdout, stderr. Whatever fails before or at the start
// leaves nothing running and nothing open.
#include <string>

#include "tool/async/dispatch.h"
#include "xdomjs/uv/sys_errors.h"
#include "xdomjs/uv/xuv-process/spawn.h"
#include "xdomjs/uv/script_text.h"
#include "xdomjs/uv/xuv-process/spawn_arguments.h"
#include "xdomjs/uv/xuv-process/uv_process.h"
#include "xdomjs/uv/xuv-streams/uv_stream.h"

namespace qjs::uv {
namespace {

// A text the list refused (it would reach the child as another one) is UV_EINVAL.
bool list_took(JSContext* ctx, bool added) {
  // Returns what it was given, so that it can end a chain of conditions: a failed conversion
  // before it has raised its own exception, and only a refusal by the list raises this one.
  if (!added) throw_errno(ctx, UV_EINVAL);
  return added;
}

bool add_argument(JSContext* ctx, JSValueConst v, spawn_arguments& list) {
  std::string text;
  return script_text(ctx, v, text) && list_took(ctx, list.add_argument(text));
}

bool read_arguments(JSContext* ctx, JSValueConst args, spawn_arguments& list) {
  // A lone string is the whole vector: "git" gives a program and no arguments, and the text is not
  // split at spaces.
  if (JS_IsString(args)) return add_argument(ctx, args, list);
  int is_array = JS_IsArray(ctx, args);
  // JS_IsArray answers -1 with an exception pending, for instance for a revoked proxy, which must
  // not be replaced by the TypeError below.
  if (is_array < 0) return false;
  if (!is_array) {
    JS_ThrowTypeError(ctx, "only string and array are allowed");
    return false;
  }
  JSValue length_value = JS_GetPropertyStr(ctx, args, "length");
  uint64_t length = 0;
  int converted = JS_ToIndex(ctx, &length, length_value);
  JS_FreeValue(ctx, length_value);
  if (converted < 0) return false;
  // The length was read once, so script run by an element's getter or conversion does not change
  // the number of turns.
  for (uint64_t i = 0; i < length; ++i) {
    JSValue element = JS_GetPropertyUint32(ctx, args, uint32_t(i));  // an array's length fits 32 bits
    bool added = !JS_IsException(element) && add_argument(ctx, element, list);
    JS_FreeValue(ctx, element);
    if (!added) return false;
  }
  return true;
}

bool read_environment(JSContext* ctx, JSValueConst env, spawn_arguments& list) {
  // Called before any name is read, so it applies to an object without properties as well.
  list.replace_environment();
  JSPropertyEnum* names = nullptr;
  uint32_t count = 0;
  // Own enumerable properties with string keys only: symbols and inherited properties do not reach
  // the child.
  if (JS_GetOwnPropertyNames(ctx, &names, &count, env, JS_GPN_STRING_MASK | JS_GPN_ENUM_ONLY) < 0) return false;
  bool read = true;
  for (uint32_t i = 0; i < count && read; ++i) {
    std::string name, value;
    JSValue key = JS_AtomToString(ctx, names[i].atom);
    JSValue v = JS_GetProperty(ctx, env, names[i].atom);
    // Every step is chained, so the first failure ends the loop with one exception pending; key
    // and value are freed either way, as freeing the exception marker does nothing.
    read = !JS_IsException(key) && !JS_IsException(v) && script_text(ctx, key, name) && script_text(ctx, v, value) &&
           list_took(ctx, list.add_environment(name, value));
    JS_FreeValue(ctx, key);
    JS_FreeValue(ctx, v);
  }
  // All the atoms belong to the caller, including those after the name at which the loop stopped.
  for (uint32_t i = 0; i < count; ++i) JS_FreeAtom(ctx, names[i].atom);
  js_free(ctx, names);
  return read;
}

// What one of the child's standard streams becomes.
bool read_stdio(JSContext* ctx, JSValueConst choice, int slot, uv_process& record, uv_stdio_container_t& stdio) {
  // The slot keeps its preset, which inherits the parent's stream; a text such as "inherit",
  // matching neither branch below, keeps it too.
  if (JS_IsUndefined(choice)) return true;
  std::string text;
  if (!script_text(ctx, choice, text)) return false;
  if (text == "ignore") {
    stdio.flags = UV_IGNORE;
  } else if (text == "pipe") {
    JSValue pipe = new_plain_stream_object(ctx, stream_kind::pipe);
    if (JS_IsException(pipe)) return false;
    // The record owns the Pipe object from here, so if a later option or the start fails, spawn
    // frees it through release_values.
    record.stdio[slot] = pipe;
    // The directions are those of the child: it reads from slot 0, its standard input, and writes
    // to slots 1 and 2.
    stdio.flags = uv_stdio_flags(UV_CREATE_PIPE | (slot == 0 ? UV_READABLE_PIPE : UV_WRITABLE_PIPE));
    stdio.data.stream = static_cast<uv_stream*>(JS_GetOpaque(pipe, stream_class_id(stream_kind::pipe)))->stream();
  }
  return true;
}

// The options a child starts with, and its standard streams.
struct start_options {
  uv_process_options_t libuv{};
  uv_stdio_container_t stdio[3] = {{UV_INHERIT_FD, {}}, {UV_INHERIT_FD, {}}, {UV_INHERIT_FD, {}}};
};

// On true the caller owns the value and must free it; on false there is nothing to free.
bool spawn_option(JSContext* ctx, JSValueConst options, const char* name, JSValue& value) {
  value = JS_GetPropertyStr(ctx, options, name);
  return !JS_IsException(value);
}

// A user or a group asks libuv to start the child as that one.
bool read_user(JSContext* ctx, JSValueConst options, const char* name, uv_process_flags flag, uint32_t& id,
               start_options& start) {
  JSValue v;
  if (!spawn_option(ctx, options, name, v)) return false;
  bool given = !JS_IsUndefined(v);
  int32_t number = 0;
  bool read = !given || JS_ToInt32(ctx, &number, v) == 0;
  JS_FreeValue(ctx, v);
  // The flag is set only for an option that was given, since its presence is what makes libuv look
  // at the id. Zero is a valid id and sets the flag too, and -1 is stored as 4294967295.
  if (read && given) {
    start.libuv.flags |= flag;
    id = uint32_t(number);
  }
  return read;
}

// Reading an option may run a script's getter, so the order is visible to scripts. The first
// failure ends the reading; values already read stay in the list and the record, which the callers
// dispose of.
bool read_spawn_options(JSContext* ctx, JSValueConst options, uv_process& record, spawn_arguments& list, start_options& start) {
  JSValue v;
  if (!spawn_option(ctx, options, "env", v)) return false;
  // Only an object replaces the environment; null, a string or a missing option is passed over
  // without an error.
  bool read = !JS_IsObject(v) || read_environment(ctx, v, list);
  JS_FreeValue(ctx, v);
  if (!read || !spawn_option(ctx, options, "cwd", v)) return false;
  std::string folder;
  read = JS_IsUndefined(v) || (script_text(ctx, v, folder) && list_took(ctx, list.set_working_folder(folder)));
  JS_FreeValue(ctx, v);
  if (!read || !read_user(ctx, options, "uid", UV_PROCESS_SETUID, start.libuv.uid, start) ||
      !read_user(ctx, options, "gid", UV_PROCESS_SETGID, start.libuv.gid, start))
    return false;
  // The position in this array is also the child's descriptor number and the index into the
  // record's stdio.
  const char* slots[] = {"stdin", "stdout", "stderr"};
  for (int slot = 0; slot < 3; ++slot) {
    if (!spawn_option(ctx, options, slots[slot], v)) return false;
    read = read_stdio(ctx, v, slot, record, start.stdio[slot]);
    JS_FreeValue(ctx, v);
    if (!read) return false;
  }
  return true;
}

// Starts the child; false with an exception pending.
bool start_child(JSContext* ctx, int argc, JSValueConst* argv, uv_process& record) {
  spawn_arguments list;
  start_options start;
  // By default each stream inherits the parent's descriptor of the same number. For "pipe",
  // read_stdio overwrites this with the stream, as both share a union.
  for (int slot = 0; slot < 3; ++slot) start.stdio[slot].data.fd = slot;
  if (!read_arguments(ctx, argc > 0 ? argv[0] : JS_UNDEFINED, list)) return false;
  if (argc > 1 && !JS_IsUndefined(argv[1]) && !read_spawn_options(ctx, argv[1], record, list, start)) return false;
  // An empty array gets this far without an error, and args[0] below needs a program.
  if (!list.has_program()) {
    throw_errno(ctx, UV_EINVAL);
    return false;
  }
  // The pointers lead into the list, so they are taken after its last addition, and the list lives
  // until uv_spawn has returned.
  start.libuv.args = list.argv();
  start.libuv.file = start.libuv.args[0];
  start.libuv.env = list.envp();
  start.libuv.cwd = list.working_folder();
  start.libuv.flags |= UV_PROCESS_WINDOWS_HIDE;
  start.libuv.stdio_count = 3;
  start.libuv.stdio = start.stdio;
  start.libuv.exit_cb = process_exited;
  // The child runs on once this succeeds, so everything that can raise an exception comes before
  // it. The exit callback comes from the loop, not from within this call, so spawn can still
  // attach the record first.
  if (int failure = uv_spawn(tool::async::current_loop(), &record.process, &start.libuv)) {
    throw_errno(ctx, failure);
    return false;
  }
  return true;
}

}  // namespace

JSValue spawn(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  // Made before the child starts, so that a lack of memory for the object cannot leave a running
  // child without one.
  JSValue obj = JS_NewObjectClass(ctx, int(process_class_id()));
  if (JS_IsException(obj)) return obj;
  tool::handle<uv_process> record(new uv_process(ctx));
  if (!start_child(ctx, argc, argv, *record)) {
    // The object has no record yet and its finalizer would do nothing, so the pipes and the handle
    // are given up here. Closing is needed even after a failed uv_spawn, which may have left the
    // handle initialised.
    record->release_values(JS_GetRuntime(ctx));
    record->start_closing();
    JS_FreeValue(ctx, obj);
    return JS_EXCEPTION;
  }
  // The handle's reference becomes the object's, to be released by finalize_process.
  JS_SetOpaque(obj, record.detach());
  return obj;
}

}  // namespace qjs::uv
