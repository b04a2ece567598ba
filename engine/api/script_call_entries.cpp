// The entries that reach scripts of a window's or an element's document: global functions by
// dotted name, element methods and evaluated text, on the view's thread. Arguments cross as
// copies, so work that runs after its caller gave up touches nothing of the caller's.
#include "api/script_call_entries.h"

#include "api/entry_frame.h"
#include "api/value_entries.h"
#include "html/view/view_registry.h"
#include "tool/text/text_ops.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/named_calls.h"

namespace engine_api {

using tool::value;

namespace {

tool::array<value> copies(const trovex_value* argv, uint32_t argc) {
  tool::array<value> args;
  for (uint32_t i = 0; i < argc; ++i) args.push(as_value(argv + i));
  return args;
}

tool::string utf8_text(const trovex_wchar* text, uint32_t length) { return tool::to_utf8_bom(tool::wchars(text, length), false); }

// What a call by name takes to the view's thread. Without an out record a thrown error is
// reported rather than dropped with the result.
struct named_call {
  named_call(const char* function, const trovex_value* argv, uint32_t argc, const trovex_value* out)
      : name(function ? function : ""), args(copies(argv, argc)),
        thrown(out ? qjs::on_throw::error_into_out : qjs::on_throw::report) {}
  tool::string name;
  tool::array<value> args;
  qjs::on_throw thrown;
};

int32_t answer_of(qjs::call_end end) { return end == qjs::call_end::no_function ? int32_t(failed) : int32_t(ok); }

// The result handed to the host's out record, when it gave one.
void hand_out(trovex_value* out, value& result) {
  if (out) store_value(out, std::move(result));
}

// A window entry answering 1 or 0: work(view, result) on the view's thread, answering whether
// it ran to its end; 0 too for work that never ran.
template <class F>
int32_t window_script_entry(const tool::handle<html::view>& v, trovex_value* out, F&& work) {
  value result;
  int32_t answer = on_view_thread(v.ptr(), &result, [v, w = std::forward<F>(work)](value& r) mutable {
    return w(v.ptr(), r) ? 1 : 0;
  });
  if (answer != 1) return 0;
  hand_out(out, result);
  return 1;
}

// The global function the name reaches in the document's script context, called; false without
// a context, for a name that reaches no function, and for a call that threw (reported).
bool global_call(html::view* v, const char* name, tool::slice<value> args, value* result) {
  qjs::context* c = qjs::context_of(v->get_document());
  return c && qjs::call_global_named(*c, name, args, result, qjs::on_throw::report) == qjs::call_end::returned;
}

// An element entry: 2 for a handle that names no element, 4 for missing arguments, 3 when no
// view shows it, then work(context, element, result) on the view's thread with the element's
// document's script context (5 without one).
template <class F>
int32_t element_script_entry(trovex_handle element, bool arguments_ok, trovex_value* out, F&& work) {
  element_in_view at;
  if (int32_t refused = find_element_view(element, arguments_ok, arguments_test::after_handle, not_shown, at))
    return refused;
  value result;
  int32_t answer = on_view_thread(at.v.ptr(), &result, [at, w = std::forward<F>(work)](value& r) mutable {
    qjs::context* c = qjs::context_of(at.e->get_owner_document());
    return c ? w(*c, at.e.ptr(), r) : int32_t(failed);
  });
  if (answer == ok) hand_out(out, result);
  return answer;
}

}  // namespace

int32_t call_global_function(trovex_window window, const char* name, uint32_t argc, const trovex_value* argv,
                             trovex_value* out) {
  if (!name || (argc && !argv)) return 0;
  // The path hosts call in loops. On the view's own thread the call is over before the entry
  // returns, so the host's name and records serve as they are, and the result goes straight
  // into out; work posted from another thread takes copies.
  if (html::view* here = html::view_on_calling_thread(window))
    return global_call(here, name, tool::slice<value>(as_values(argv), argc), out ? &as_value(out) : nullptr);
  tool::handle<html::view> v = resolve_window(window);
  if (!v) return 0;
  return window_script_entry(v, out, [name = tool::string(name), args = copies(argv, argc)](html::view* at, value& r) {
    return global_call(at, name.c_str(), args.to_slice(), &r);
  });
}

int32_t evaluate_in_window(trovex_window window, const trovex_wchar* text, uint32_t length, trovex_value* out) {
  if (!text && length) return 0;
  tool::handle<html::view> v = resolve_window(window);
  if (!v) return 0;
  return window_script_entry(v, out, [source = utf8_text(text, length)](html::view* at, value& r) {
    qjs::context* c = qjs::context_of(at->get_document());
    return c && qjs::eval_for_host(*c, source.to_slice(), nullptr, &r);
  });
}

int32_t element_script_method(trovex_handle element, const char* name, const trovex_value* argv, uint32_t argc,
                              trovex_value* out) {
  bool arguments_ok = name && (argv || !argc);
  return element_script_entry(element, arguments_ok, out,
                              [call = named_call(name, argv, arguments_ok ? argc : 0, out)](
                                  qjs::context& c, html::element* e, value& r) {
                                return answer_of(qjs::call_element_method(c, e, call.name.c_str(), call.args.to_slice(),
                                                                          &r, call.thrown));
                              });
}

int32_t element_global_function(trovex_handle element, const char* name, const trovex_value* argv, uint32_t argc,
                                trovex_value* out) {
  bool arguments_ok = name && (argv || !argc);
  return element_script_entry(element, arguments_ok, out,
                              [call = named_call(name, argv, arguments_ok ? argc : 0, out)](
                                  qjs::context& c, html::element*, value& r) {
                                return answer_of(
                                    qjs::call_global_named(c, call.name.c_str(), call.args.to_slice(), &r, call.thrown));
                              });
}

int32_t element_evaluate(trovex_handle element, const trovex_wchar* text, uint32_t length, trovex_value* out) {
  return element_script_entry(element, text != nullptr, out,
                              [source = utf8_text(text, text ? length : 0)](qjs::context& c, html::element* e, value& r) {
                                return qjs::eval_for_host(c, source.to_slice(), e, &r) ? int32_t(ok) : int32_t(failed);
                              });
}

}  // namespace engine_api
