// The document context's life: the engine context it owns, the slots bindings keep in it, and
// the end of its script life.
#include "xdomjs/runtime/context.h"

#include <atomic>
#include <stdexcept>
#include <utility>
#include <vector>

#include "db/script/persistent_objects.h"
#include "html/dom/document.h"
#include "html/dom/document_fragment.h"
#include "xdomjs/runtime/context_globals.h"
#include "xdomjs/runtime/runtime.h"

namespace qjs {
namespace {

std::atomic<uint64_t> last_serial{0};

}  // namespace

context::context(html::view* v, html::document* d, context_kind kind)
    : xcontext(nullptr), document_(d), view_(v), kind_(kind), serial_(++last_serial) {
  // The thread's engine may have been torn down with the last view or application that held
  // it; a context made after that (a standalone script) makes it again.
  runtime& scripts = runtime::current();
  scripts.init();
  ctx_ = JS_NewContext(scripts.engine);
  if (!ctx_) throw std::runtime_error("cannot create context");
  // The engine context's reference, which the free hook drops.
  add_ref();
  JS_SetContextOpaque(ctx_, this);
  JS_SetContextFreeHook(ctx_, &context::on_context_free);
  register_context_classes(ctx_, kind);
  install_context_globals(ctx_, kind);
}

context::~context() = default;

bool context::is_remote_origin() const {
  if (kind_ == context_kind::standalone) return false;
  html::document* d = get_document();
  return !d || d->is_remote();
}

void context::on_context_free(JSRuntime*, JSContext* ctx) {
  // Storages write their objects while the context still works.
  db::script::close_storages_of(ctx);
  context* owner = of(ctx);
  if (!owner) return;
  JS_SetContextOpaque(ctx, nullptr);
  owner->ctx_ = nullptr;
  owner->release();
}

context* context::of(JSContext* ctx) { return ctx ? static_cast<context*>(JS_GetContextOpaque(ctx)) : nullptr; }

context* context_of(html::document* d) { return d ? context::of(d->script_context.get()) : nullptr; }

html::element& context::detached_fragment() {
  if (!detached_fragment_) {
    detached_fragment_ = new html::document_fragment();
    // A parking place only: scripts never get an object of it, and the nodes it keeps belong
    // to no document.
    detached_fragment_->internal_flags |= html::flag::no_script_object;
    // Disposed with the context: its nodes may hold their objects.
    detached_fragment_->set_live_tree(true);
  }
  return *detached_fragment_;
}

void context::adopt_detached_element(html::node* e) {
  html::node_handle child(e);
  if (child) detached_fragment().append_child(child, nullptr);
}

void context::adopt_new_node(html::node_handle& n) {
  // A fragment gives its children, not itself, to the parent it is appended to.
  if (n->is_fragment_root()) adopt_detached_element(n.ptr());
  else detached_fragment().append_new_child(std::move(n), nullptr);
}

void context::dispose_detached_elements() {
  if (tool::handle<html::element> parked = std::move(detached_fragment_)) parked->dispose_node(get_view());
}

JSValue context::make_typed_array(hvalue& constructor, const char* name, tool::bytes data) {
  if (constructor.is_empty()) {
    JSValue global = JS_GetGlobalObject(ctx_);
    constructor = hvalue::adopt(JS_GetPropertyStr(ctx_, global, name));
    JS_FreeValue(ctx_, global);
  }
  JSValue buffer = JS_NewArrayBufferCopy(ctx_, data.start, data.length);
  if (JS_IsException(buffer)) return buffer;
  JSValue array = JS_CallConstructor(ctx_, constructor.get(), 1, &buffer);
  JS_FreeValue(ctx_, buffer);
  return array;
}

render_frame* context::set_current(render_frame* f) {
  render_frame* previous = current_;
  current_ = f;
  return previous;
}

tool::handle<tool::resource> context::set_current_observer(tool::handle<tool::resource> observer) {
  std::swap(observer, current_observer_);
  return observer;
}

void context::add_proxy(script_proxy* p) {
  tool::auto_lock guard(proxies_lock_);
  p->list_next = proxies_;
  if (proxies_) proxies_->list_prev = p;
  proxies_ = p;
}

void context::remove_proxy(script_proxy* p) {
  tool::auto_lock guard(proxies_lock_);
  if (p->list_prev) p->list_prev->list_next = p->list_next;
  if (p->list_next) p->list_next->list_prev = p->list_prev;
  if (proxies_ == p) proxies_ = p->list_next;
  p->list_prev = p->list_next = nullptr;
}

void context::release_script_state() {
  // On the context's thread: each proxy lets go of its value and of its reference of the engine
  // context here and now, and leaves the list, so that native data holding proxies (an event's
  // data that a script object keeps) do not keep the context. The values are freed after the
  // walk, since freeing one may end other proxies.
  // The context ends here, though the engine frees it only once the collector breaks its cycles:
  // its storages close now, so that the files they hold can be opened again.
  if (ctx_) db::script::close_storages_of(ctx_);
  std::vector<JSValue> released;
  std::vector<JSContext*> referenced;
  {
    tool::auto_lock guard(proxies_lock_);
    for (script_proxy* p = std::exchange(proxies_, nullptr); p;) {
      released.push_back(p->take_value());
      referenced.push_back(p->take_context());
      p = std::exchange(p->list_next, nullptr);
      if (p) p->list_prev = nullptr;
    }
  }
  if (JSRuntime* rt = runtime::engine_of_thread()) {
    sys.release(rt);
    for (JSValue v : released) JS_FreeValueRT(rt, v);
    runtime::of(rt)->released_elsewhere.run();
  }
  scripts_.clear();
  effects.clear();
  output_handler_.clear();
  resource_arrival_handler.clear();
  debugger.release();
  module_url_resolver.clear();
  references.clear();
  window_methods.clear();
  clamped_array_constructor_.clear();
  byte_array_constructor_.clear();
  if (tool::handle<script_frame_animator> animator = std::move(frame_animator)) animator->clear();
  // The free hook may run inside JS_FreeContext and end this object: keep it until done.
  tool::handle<context> keep(this);
  for (JSContext* c : referenced) JS_FreeContext(c);
  if (!ctx_) return;
  JSContext* ctx = ctx_;
  ctx_ = nullptr;
  JS_FreeContext(ctx);
}

}  // namespace qjs
