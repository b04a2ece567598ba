// Breakpoints and stepping of "@debug": the line hook the interpreter calls for every line step
// of code compiled in a debugged context and for every debugger statement, and the functions
// that set the breakpoint handler and the breakpoints it stops at.
#include <algorithm>

#include "xdomjs/modules/debug_exports.h"
#include "xdomjs/modules/value_description.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs::debug {
namespace {

constexpr char default_peer_file[] = "trovex:debug-peer.js";

// Step modes, as the handler answers them.
enum : int32_t { step_continue = 0, step_in = 1, step_out = 2, step_over = 3 };

bool at_breakpoint(const breakpoint_state& s, JSAtom file, int line) {
  for (const breakpoint& b : s.breakpoints)
    if (b.file.id() == file && b.line == line) return true;
  return false;
}

bool steps_to(JSContext* ctx, const breakpoint_state& s, JSAtom file, int line) {
  switch (s.step_mode) {
    case step_in: return file != s.last_stop_file.id() || line != s.last_stop_line;
    case step_out: return s.stop_depth > JS_GetStackDepth(ctx);
    case step_over: return s.stop_depth >= JS_GetStackDepth(ctx);
    default: return false;
  }
}

// The pending error becomes "int expected", as every failed integer conversion here does.
[[noreturn]] void throw_int_expected(JSContext* ctx) {
  JS_FreeValue(ctx, JS_GetException(ctx));
  throw om::type_error("int expected");
}

int32_t int_of(JSContext* ctx, JSValueConst v) {
  int32_t n = 0;
  if (JS_ToInt32(ctx, &n, v)) throw_int_expected(ctx);
  return n;
}

// Calls the handler with (file, line, call stack); its answer as a step mode.
int32_t ask_handler(JSContext* ctx, context& c, JSAtom file, int line) {
  breakpoint_state& s = c.debugger;
  hvalue handler = s.handler;
  hvalue args[] = {adopt_checked(JS_AtomToString(ctx, file)), hvalue::adopt(JS_NewInt32(ctx, line)),
                   adopt_checked(JS_GetCallStack(ctx, 0))};
  JSValueConst argv[] = {args[0].get(), args[1].get(), args[2].get()};
  s.handler_running = true;
  hvalue answer = hvalue::adopt(JS_Call(ctx, handler.get(), JS_UNDEFINED, 3, argv));
  s.handler_running = false;
  c.request_job_pump();
  if (JS_IsException(answer.get())) throw exec_exception();
  return int_of(ctx, answer.get());
}

void stop(JSContext* ctx, context& c, JSAtom file, int line) {
  int32_t mode = ask_handler(ctx, c, file, line);
  breakpoint_state& s = c.debugger;
  s.step_mode = mode;
  if (mode == step_continue) {
    s.clear_last_stop();
    return;
  }
  s.last_stop_file = hatom::adopt(JS_DupAtom(ctx, file));
  s.last_stop_line = line;
  s.stop_depth = JS_GetStackDepth(ctx);
}

void line_hook(JSContext* ctx, JSAtom file, int line, int forced) {
  context* c = context::of(ctx);
  if (!c || !c->debugger.handler.is_function(ctx)) return;
  breakpoint_state& s = c->debugger;
  if (s.handler_running || file == s.peer_file.id()) return;
  if (!forced && !at_breakpoint(s, file, line) && !steps_to(ctx, s, file, line)) return;
  tool::handle<context> keep(c);
  // A failed stop leaves the step mode and the last stop as they were.
  if (JS_IsException(binding_call(ctx, [&] {
        stop(ctx, *c, file, line);
        return JS_UNDEFINED;
      })))
    c->report_exception();
}

hatom atom_of_text(JSContext* ctx, JSValueConst v) {
  hvalue text = adopt_checked(JS_ToString(ctx, v));
  JSAtom atom = JS_ValueToAtom(ctx, text.get());
  if (atom == JS_ATOM_NULL) throw exec_exception();
  return hatom::adopt(atom);
}

}  // namespace

JSValue set_breakpoint_handler(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  context& c = context_of_call(ctx);
  breakpoint_state& s = c.debugger;
  JSValueConst handler = arg_at(argc, argv, 0);
  if (JS_IsFunction(ctx, handler)) {
    JSValueConst file = arg_at(argc, argv, 1);
    tool::string name = JS_IsUndefined(file) ? tool::string() : js_to_string(ctx, file);
    if (name.is_empty()) name = tool::string(default_peer_file);
    s.peer_file = hatom::adopt(JS_NewAtomLen(ctx, name.c_str(), name.length()));
    JS_SetDebuggerLineHook(ctx, line_hook);
  } else {
    JS_SetDebuggerLineHook(ctx, nullptr);
    s.breakpoints.clear();
    s.clear_last_stop();
  }
  s.handler = hvalue(handler);
  return JS_TRUE;
}

JSValue set_breakpoints(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  JSValueConst list = arg_at(argc, argv, 0);
  tool::array<breakpoint> made;
  if (JS_IsArray(ctx, list) > 0) {
    uint32_t length = 0;
    hvalue length_value = adopt_checked(JS_GetPropertyStr(ctx, list, "length"));
    if (JS_ToUint32(ctx, &length, length_value.get())) throw exec_exception();
    // A list claiming more is cut, as the descriptions are: a huge length would hang the call.
    length = uint32_t(std::min<int64_t>(length, max_described_elements));
    for (uint32_t i = 0; i < length; ++i) {
      hvalue item = adopt_checked(JS_GetPropertyUint32(ctx, list, i));
      hvalue file = adopt_checked(JS_GetPropertyStr(ctx, item.get(), "filename"));
      hvalue line = adopt_checked(JS_GetPropertyStr(ctx, item.get(), "lineno"));
      breakpoint b;
      b.file = atom_of_text(ctx, file.get());
      b.line = int_of(ctx, line.get());
      made.push(std::move(b));
    }
  }
  context_of_call(ctx).debugger.breakpoints = std::move(made);
  return JS_TRUE;
}

}  // namespace qjs::debug
