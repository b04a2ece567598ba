// The script context of one document: a QuickJS context of the thread's runtime with the native
// state that binds it to its document and its view. The engine context owns this object: its
// opaque pointer names it, and the context-free hook deletes it when the engine context's last
// reference goes, so jobs and functions that still hold the engine context keep it alive.
#pragma once

#include <cstdint>

#include "html/dom/document.h"
#include "html/markup/request.h"
#include "html/view/debug_sink.h"
#include "html/view/view.h"
#include "tool/containers/hash_table.h"
#include "tool/lock.h"
#include "tool/weak.h"
#include "xdomjs/runtime/breakpoint_state.h"
#include "xdomjs/runtime/context_registrations.h"
#include "xdomjs/runtime/dotted_name_cache.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/reference_registry.h"
#include "xdomjs/runtime/script_frame_animator.h"
#include "xdomjs/runtime/script_proxy.h"
#include "xdomjs/runtime/window_method_list.h"
#include "xdomjs/runtime/xcontext.h"
#include "xdomjs/uv/context_state.h"

namespace qjs {

struct render_frame;

class context : public xcontext, public html::view_debug_output {
public:
  // A script or module loaded by URL; the value is the module's (undefined for a classic
  // script) and the request lives only while the load runs.
  class script_def : public tool::resource {
  public:
    hvalue value;
    tool::handle<html::request> pending;
  };
  using script_table = tool::hash_table<tool::string, tool::handle<script_def>>;

  // Makes the engine context on the thread's runtime; throws std::runtime_error "cannot
  // create context" when it cannot.
  context(html::view* v, html::document* d, context_kind kind = context_kind::document);
  ~context() override;

  // The qjs::context an engine context belongs to, or null.
  static context* of(JSContext* ctx);

  html::document* get_document() const final { return document_.ptr(); }
  html::view* get_view() const final { return view_.ptr(); }
  virtual bool is_standalone() const { return false; }
  // A standalone script runs what its host gave it; a document context whose document has gone
  // counts as remote, nothing vouching for its code any more.
  bool is_remote_origin() const override;

  uint64_t next_timer_id() { return ++timer_counter_; }
  // requestAnimationFrame's animator, made by the first request; its ids count from 1.
  tool::handle<script_frame_animator> frame_animator;
  uint64_t next_frame_id() { return ++frame_counter_; }
  // The names native code calls global functions by (named_calls.cpp).
  dotted_name_cache called_names;
  // The "on <event>" methods of the Window object's classes (window_delivery.cpp).
  window_method_list window_methods;
  // The context's number in the process, never reused: what records of its deeds (window
  // listeners) name it by, as its address may be taken again once it is gone.
  uint64_t serial() const { return serial_; }
  // Keeps a node scripts made until they insert it somewhere.
  void adopt_detached_element(html::node* e);
  // The same for a node just made, without children and never linked (see
  // html::node::link_new_child), as every factory makes them: what a script makes in a loop.
  // The handle goes to the parking place.
  void adopt_new_node(html::node_handle& n);
  // The kept nodes go, with the pairs of nodes and script objects among them.
  void dispose_detached_elements();
  JSValue make_typed_array(hvalue& constructor, const char* name, tool::bytes data);

  // The reactor's render frame of the build running now, if any; setting answers the previous.
  render_frame* get_current() const { return current_; }
  render_frame* set_current(render_frame* f);
  tool::handle<tool::resource> get_current_observer() const { return current_observer_; }
  // The effects of the context's scripts, kept until disposed or until the context ends.
  tool::array<tool::handle<tool::resource>> effects;
  tool::handle<tool::resource> set_current_observer(tool::handle<tool::resource> observer);

  // Runs a script element (once: it is marked as run), see context_scripts.cpp.
  void run_script_element(html::element* e);
  // True when the file was loaded and run now, false when its URL was loaded before; throws
  // om::type_error "script file not found".
  virtual bool load_script_file(tool::chars url);
  // The module's value; a module URL is imported once per context.
  virtual hvalue load_module_url(tool::chars url);
  // The bytes of an absolute URL loaded through the view; empty without a view and (with a
  // ReferenceError thrown) when the view cannot load it.
  virtual tool::string load_module_file(tool::chars url);
  // Runs text in this context as a script or module; an error is reported, never passed on.
  void eval_in_context(tool::chars text, const char* file_name, bool module, int first_line);
  // Loads the URL through the view as a request of the script kind; the data, or nothing.
  bool load_through_view(tool::chars url, tool::array<uint8_t>& data);

  // Calls the global function a dotted name reaches (named_calls.cpp); true when the name gave
  // a function and it was called.
  bool call_named_function(const char* name, size_t argc, const tool::value* argv, tool::value* out);

  // Debug output the view offers once the context is its sink: the output handler first.
  void output(int subsystem, int severity, tool::wchars text) override;
  void set_output_handler(const hvalue& handler) { output_handler_ = handler; }
  const hvalue& output_handler() const { return output_handler_; }

  // Called with each request that arrives for the document (set by the debug module).
  hvalue resource_arrival_handler;
  // The exceptions and rejections of the context's scripts reported so far.
  uint32_t errors_reported = 0;
  // Asked first for every module name this context resolves (set by "@trovex"); the context's
  // own, so that no document redirects the imports of another.
  hvalue module_url_resolver;
  // The breakpoints and stepping of "@debug" (its line hook in debug_stepping.cpp).
  breakpoint_state debugger;
  // The objects "@debug" described to an inspector, by key.
  reference_registry references;

  // Ends the context's script life: proxies let go of their values, the table goes and the
  // engine context is released.
  void release_script_state();

  // The system module's state in this context (its operations in flight among it).
  uv::context_state sys;

  // The proxies made in this context; a proxy may leave from any thread.
  void add_proxy(script_proxy* p);
  void remove_proxy(script_proxy* p);

private:
  static void on_context_free(JSRuntime* rt, JSContext* ctx);
  html::element& detached_fragment();

  tool::weak_handle<html::document> document_;
  tool::weak_handle<html::view> view_;
  context_kind kind_;
  uint64_t timer_counter_ = 0;
  uint64_t frame_counter_ = 0;
  uint64_t serial_;
  tool::handle<html::element> detached_fragment_;
  script_table scripts_{32};
  hvalue output_handler_;
  hvalue clamped_array_constructor_;
  hvalue byte_array_constructor_;
  render_frame* current_ = nullptr;
  tool::handle<tool::resource> current_observer_;
  tool::mutex proxies_lock_;
  script_proxy* proxies_ = nullptr;

  friend class xcontext;
};

// The script context of the document, or null.
context* context_of(html::document* d);

}  // namespace qjs
