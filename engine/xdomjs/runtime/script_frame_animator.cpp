// requestAnimationFrame: the context's animator collects the callbacks and the view steps it
// on the document, first 16 ms after it starts, then every 8 ms while callbacks keep coming.
#include "xdomjs/runtime/script_frame_animator.h"

#include <utility>

#include "html/dom/document.h"
#include "html/view/view.h"
#include "xdomjs/runtime/context.h"

namespace qjs {
namespace {

context* animated_context(html::element* e) {
  html::document* d = e ? e->get_owner_document() : nullptr;
  return context_of(d);
}

// Runs every request of the frame with the same time; a throwing callback is reported and the
// others still run. The list may be emptied under a call (the animator stopped).
void run_frame(context& c, tool::array<script_frame_animator::frame_request>& running, uint32_t now) {
  JSContext* ctx = c.engine_context();
  hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
  for (size_t i = 0; i < running.length(); ++i) {
    hvalue fn = std::move(running[i].callback);
    if (fn.is_empty()) continue;
    JSValue time = JS_NewInt64(ctx, now);
    hvalue result = hvalue::adopt(JS_Call(ctx, fn.get(), global.get(), 1, &time));
    if (JS_IsException(result.get())) c.report_exception();
    c.request_job_pump();
  }
}

}  // namespace

uint32_t script_frame_animator::step(html::view*, html::element* e, uint32_t now) {
  // The view steps animations up to a quantum early; the first frame still waits its 16 ms.
  int32_t early = int32_t(start_time + first_frame_ms - now);
  if (early > 0) return uint32_t(early);
  if (pending.is_empty()) return 0;
  tool::handle<script_frame_animator> keep(this);
  std::swap(pending, running);
  if (context* c = animated_context(e)) {
    tool::handle<context> keep_context(c);
    run_frame(*c, running, now);
  }
  running.clear();
  return frame_ms;
}

void script_frame_animator::stop(html::view* v, html::element* e) {
  tool::handle<script_frame_animator> keep(this);
  clear();
  html::animation::stop(v, e);
  // The next request makes and starts a new animator.
  if (context* c = animated_context(e); c && c->frame_animator.ptr() == this) c->frame_animator = nullptr;
}

uint64_t script_frame_animator::add(context& c, const hvalue& fn) {
  for (const frame_request& r : pending)
    if (r.callback.same(fn)) return r.id;
  frame_request r{fn, c.next_frame_id()};
  pending.push(r);
  return r.id;
}

bool script_frame_animator::cancel(uint64_t id) {
  for (tool::array<frame_request>* list : {&pending, &running})
    for (size_t i = 0; i < list->length(); ++i)
      if ((*list)[i].id == id && !(*list)[i].callback.is_empty()) {
        (*list)[i].callback.clear();
        if (list == &pending) pending.remove(i);
        return true;
      }
  return false;
}

void script_frame_animator::clear() {
  pending.clear();
  running.clear();
}

uint64_t xcontext::request_animation_frame(const hvalue& fn) {
  qjs::context* c = owner();
  html::document* d = get_document();
  html::view* v = get_view();
  if (!c || !d || !v) return 0;
  if (!c->frame_animator) {
    c->frame_animator = new script_frame_animator();
    v->start_element_animation(d, c->frame_animator.ptr());
  }
  return c->frame_animator->add(*c, fn);
}

bool xcontext::cancel_animation_frame(uint64_t id) {
  qjs::context* c = owner();
  return c && c->frame_animator && c->frame_animator->cancel(id);
}

}  // namespace qjs
