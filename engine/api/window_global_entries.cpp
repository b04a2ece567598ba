// Global variables of a window's script context, and runtime globals of the calling thread that
// every script context made later on it starts with.
#include "api/entry_frame.h"
#include "api/window_entries.h"
#include "api/window_work.h"
#include "tool/value/value.h"
#include "xdomjs/runtime/runtime.h"

namespace engine_api {

// A null window stores the value in the calling thread's own runtime, with no hop to another
// thread. The name and value are checked first, so a null one answers invalid_argument even when
// the window is unknown.
int32_t put_global_variable(trovex_window window, const char* name, const trovex_value* value) {
  if (!name || !value) return invalid_argument;
  const tool::value& given = *reinterpret_cast<const tool::value*>(value);
  if (!window) return qjs::runtime::current().set_global(name, given) ? ok : invalid_argument;
  tool::handle<html::view> v = resolve_window(window);
  if (!v) return unknown_window;
  tool::string key(name);
  // The lambda holds its own copies of the key and value, so it reads nothing through the caller's
  // pointers when it runs.
  return run_window_work(v.ptr(), invalid_argument, [v, key, given] {
    return int32_t(v->set_global_variable(key.c_str(), given) ? ok : invalid_argument);
  });
}

int32_t read_global_variable(trovex_window window, const char* name, trovex_value* out) {
  tool::handle<html::view> v = resolve_window(window);
  if (!v) return unknown_window;
  if (!name || !out) return invalid_argument;
  tool::string key(name);
  struct read_answer {
    int32_t code = invalid_argument;
    tool::value value;
  };
  read_answer answer;
  bool ran = v->run_on_ui_thread([v, key] {
    read_answer r;
    r.code = v->get_global_variable(key.c_str(), r.value) ? ok : invalid_argument;
    return r;
  }, answer);
  // The host's value is written only after a successful read; on failure it keeps what it held.
  if (!ran || answer.code != ok) return invalid_argument;
  tool::value& target = *reinterpret_cast<tool::value*>(out);
  target = answer.value;
  return ok;
}

}  // namespace engine_api
