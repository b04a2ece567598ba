// The view of a script context that binding callbacks build on the stack from the engine
// context alone: it finds the document's qjs::context through the engine context's opaque
// pointer and offers the operations every binding needs (evaluation, calls, exception reports,
// console output, geometry as script values).
#pragma once

#include <cstdint>
#include <span>

#include "gool/geom.h"
#include "gool/resolution_provider.h"
#include "html/dom/document_context.h"
#include "quickjs.h"
#include "tool/containers/array.h"
#include "tool/text/string.h"
#include "tool/url/url.h"
#include "xdomjs/runtime/hvalue.h"

namespace gool {
class brush;
class image;
}  // namespace gool

namespace html {
class element;
class event;
class length;
class node;
}

namespace qjs {

class context;
struct node_collector;

using js_args = std::span<const JSValueConst>;

// The debug-output source of script diagnostics, and the severities the console uses.
constexpr int source_script = 3;
constexpr int severity_info = 0;
constexpr int severity_warning = 1;
constexpr int severity_error = 2;

class xcontext : public html::context {
public:
  explicit xcontext(JSContext* ctx) : ctx_(ctx) {}
  xcontext(const xcontext&) = delete;
  xcontext& operator=(const xcontext&) = delete;

  JSContext* engine_context() const { return ctx_; }
  // The document's context the engine context belongs to; null for an engine context that
  // no qjs::context owns.
  qjs::context* owner() const;

  html::document* get_document() const override;
  html::view* get_view() const override;
  tool::async::dispatch* get_view_object() const override;
  // The owning context's answer; an engine context that none owns runs no document's code.
  bool is_remote_origin() const override;
  // A virtual node's "data" on the element's script object (made when it has none).
  void set_element_data(html::element* e, const tool::value& data) override;
  // The next timer id of the context, from 1; 0 without a context.
  uint64_t next_timer_id();
  void adopt_detached_element(html::node* e);
  // Hands a node just made to the context; the handle stays with the caller without one.
  void adopt_new_node(tool::handle<html::node>& n);
  // Asks the context's module URL resolver for another name: true and the name when it
  // answers with a string.
  bool call_module_resolver(const char* base_name, const char* name, tool::string& out);
  JSValue make_uint8_clamped_array(tool::bytes data);
  JSValue make_uint8_array(tool::bytes data);
  // A new ArrayBuffer holding a copy of the bytes (byte_buffers.cpp).
  JSValue wrap_bytes(tool::bytes data);
  // A string of UTF-8 text.
  JSValue wrap_string(tool::chars utf8) { return JS_NewStringLen(ctx_, utf8.start, utf8.length); }

  // Evaluation: a global script from line 1 (the result may be the exception marker), or any
  // type from a given line, throwing exec_exception with the error left pending.
  JSValue eval_script(tool::chars text, const char* file_name);
  hvalue eval_or_throw(tool::chars text, const char* file_name, int flags, int first_line);

  // Reports the value, or the pending exception taken out of the engine.
  void report_exception();
  void report_exception(JSValueConst error);
  void report_unhandled_rejection(JSValueConst reason);
  // "Unhandled promise rejection: " when unhandled, the value's text and its stack.
  void error_text(tool::ustring& out, JSValueConst error, bool unhandled);

  // One console line: a format with its arguments, or the arguments' texts joined by spaces.
  bool console_output(int severity, js_args args);
  // Throws om::type_error "int expected" for a "*" argument that does not convert.
  void format_console_text(tool::ustring& out, tool::wchars format, js_args args);
  // Text the console delivers as it stands (source and severity given): to the view's direct
  // output, else where console lines go without a view.
  void output_direct(int source, int severity, tool::wchars text);

  // Asks the view for an idle pass when script jobs are pending.
  void request_job_pump();
  // -1 without a view; else 0 after the view ran its pending work once (waiting 1 ms for it).
  int pump_view_work();
  // Script timers of the document (script_timers.cpp): the timer id, or 0 without a document
  // or a view; throws om::type_error "<name>: not a function" for a value that is not one.
  uint64_t set_timeout(hvalue fn, int32_t delay);
  uint64_t set_interval(hvalue fn, int32_t delay);
  uint64_t post(hvalue fn);
  // True when the request reached the view, matched or not; false without a document or view.
  bool clear_timeout(uint64_t id);
  bool clear_interval(uint64_t id);
  // Frame callbacks (script_frame_animator.cpp): the callback's id; true when a pending one went.
  uint64_t request_animation_frame(const hvalue& fn);
  bool cancel_animation_frame(uint64_t id);

  // A device-pixel box as the script value the format names.
  JSValue rect_to_js(gool::resolution_provider& rp, tool::chars format, const gool::rect& box, bool device_pixels);

  // ---- Option readers (binding_conversions.cpp): one named property of an options object,
  // read with getters and inheritance; undefined counts as missing, null as present ----
  // ToNumber narrowed to float; om::type_error "number expected" when it fails.
  float float_option(const char* name, JSValueConst options, float missing);
  // ToInt32, 0 when missing; om::type_error "int expected" when it fails.
  int32_t int_option(const char* name, JSValueConst options);
  int32_t alignment_option(JSValueConst options, int32_t missing);
  // Never throw: a number narrowed to float, else +infinity; ToInt32, else -1 (missing, null or
  // a failing conversion).
  float float_option_or_infinity(const char* name, JSValueConst options);
  int32_t int_option_or_minus_one(const char* name, JSValueConst options);
  tool::string utf8_option(const char* name, JSValueConst options, tool::chars missing);
  tool::ustring text_option(const char* name, JSValueConst options, tool::wchars missing);
  // The items of a script array as texts (ToString each); om::type_error "Array expected" for
  // other values, "int expected" for a length that does not convert.
  tool::array<tool::ustring> js_array_to_wstrings(JSValueConst v);
  // The arguments as texts.
  tool::array<tool::ustring> js_to_wstring_array(js_args args);
  // The nodes of a script array appended to the collector's list in order: a virtual node's
  // element (built for the collector's parent), a node object's node; other items skipped.
  // False, nothing collected, for a value that is not an array.
  bool collect_nodes(JSValueConst v, node_collector& out);
  // A new Image object holding a new reference to the image (Image class); null for none.
  JSValue wrap_image(tool::handle<gool::image> img);
  // A new Rect object holding a copy of the box.
  JSValue wrap_rect(const gool::rectf& box);
  // The geometry readers of the bindings (geometry_coercions.cpp), over the arguments a script
  // passed from where the reader starts. A rectangle: one value; a point and a second point
  // (the corners) or a size; or four numbers x, y, width, height. A size or a point: two
  // numbers, or the first value through its coercion. Callers that allow no arguments test
  // for them first.
  gool::rectf get_rect_args(js_args args);
  gool::sizef get_size_args(js_args args);
  gool::pointf get_point_args(js_args args);
  // A number or an integer property of an options object, the default when it is undefined;
  // "number expected" or "int expected" when it does not convert (graphics_options.cpp).
  float get_float_option(JSValueConst options, const char* name, float default_value);
  int32_t get_int_option(JSValueConst options, const char* name, int32_t default_value);
  // A new Length object holding a copy of the length.
  JSValue wrap_native_of_class(const html::length& l);
  // A new Brush object with a new reference to the brush; null for no brush (brush_class.cpp).
  JSValue wrap_brush(gool::brush* b);

  // Calls from native code with the element's object as this (call_with_flag: undefined); the
  // job pump is asked for afterwards; a failed call throws exec_exception with the error
  // pending. The result, or its ToBoolean.
  hvalue call_with_element(JSValueConst fn, html::element* e);
  bool call_with_element_number(JSValueConst fn, html::element* e, double n);
  bool call_with_flag(JSValueConst fn, bool flag);

  // A listener call: this given, the arguments a new Event object for the event and the
  // handler element's object (call_event_handler: the Event object alone). The job pump is
  // asked for afterwards; a failed call throws exec_exception with the error pending.
  hvalue call_listener(JSValueConst fn, JSValueConst self, html::event& e, html::element* handler_element);
  hvalue call_event_handler(JSValueConst fn, JSValueConst self, html::event& e);

  // Script calls with this = undefined (call_text: this = obj); the job pump is asked for
  // afterwards; a failed call throws exec_exception with the error pending.
  bool call_bool(JSValueConst fn, int a, int b, tool::wchars text);
  hvalue call_value(JSValueConst fn, const char* a, const char* b, const char* c);
  tool::ustring call_text(JSValueConst obj, JSValueConst fn, JSValueConst arg, bool flag);

  // ---- Call and argument services (call_services.cpp) ----
  // Calls with a fixed shape; the job pump is asked for afterwards; a failed call throws
  // exec_exception with the error pending. call_with_event: the event as its Event object;
  // call_plain: no arguments; call_predicate: the element's object as this and the value as the
  // argument, the result's truthiness; call_with_flag_and_number: a boolean and a number.
  hvalue call_with_event(JSValueConst fn, JSValueConst self, html::event& e);
  hvalue call_plain(JSValueConst fn, JSValueConst self);
  bool call_predicate(JSValueConst fn, html::element* e, const tool::value& v);
  bool call_with_flag_and_number(JSValueConst fn, JSValueConst self, bool flag, float n);
  // Readers of a parameter object's properties; undefined counts as absent. A getter that
  // throws throws exec_exception with its error pending. get_int_prop: ToInt32, not_set when
  // absent or not convertible; get_type_prop: "type", the default when absent, om::type_error
  // "int expected" when not convertible; get_wstring_prop(_or): ToString ("[object]" when it
  // fails), the default when absent; get_length_prop: through js_to_length.
  static constexpr int32_t not_set = INT32_MIN;
  int32_t get_int_prop(JSValueConst obj, const char* name);
  int32_t get_type_prop(JSValueConst obj, int32_t missing);
  tool::ustring get_wstring_prop(JSValueConst obj, const char* name, const char16_t* missing);
  tool::ustring get_wstring_prop_or(JSValueConst obj, const char* name, const tool::ustring& missing);
  html::length get_length_prop(JSValueConst obj, const char* name, const html::length& missing);
  // The property, or the empty holder when it reads as undefined (throwing getters as above).
  hvalue get_prop(JSValueConst obj, const char* name);
  // Integer arrays: a new script array; a tool::array of the script array's "length" items
  // ("Array expected", "int expected").
  JSValue int_array_to_js(const tool::array<int32_t>& items);
  tool::array<int32_t> js_to_int_array(JSValueConst v);

private:
  JSValue checked_call(JSValueConst fn, JSValueConst self, int argc, JSValueConst* argv);
  void report_through_console(JSValueConst error, bool unhandled);

protected:
  JSContext* ctx_;
};

// Removes, walking from the last item to the first, each handle of type T for which the
// predicate answers true (the removed handle is released).
template <class T, class Handle, class Predicate>
void remove_matching_handles(tool::array<Handle>& items, Predicate&& matches) {
  for (size_t i = items.length(); i-- > 0;) {
    T* typed = dynamic_cast<T*>(items[i].ptr());
    if (typed && matches(typed)) items.remove(i);
  }
}

// Markup escaping of text shown inside documents.
void xml_escape(tool::ustring& out, tool::wchars text);
// An absolute URL of a script: data URLs as written, bare file paths as file URLs.
tool::string resolve_script_url(const tool::url& base, tool::chars url);

}  // namespace qjs
