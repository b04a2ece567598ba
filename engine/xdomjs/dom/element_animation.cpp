// Animations of elements driven by script: frames computed by a step function (a script
// animator on the view's clock), and content changes shown through a transition effect. The
// end is told to a callback or through a Promise.
#include "html/paint/effect_animator.h"
#include "html/paint/script_animator.h"
#include "html/style/animated_effect.h"
#include "html/view/view.h"
#include "xdomjs/dom/element_members.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/reactor.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/vnode.h"

namespace qjs {
namespace {

constexpr int32_t effect_default_ms = 200;

// A script function kept by native code for a later call, with the context it runs in.
struct held_function {
  tool::handle<context> owner;
  hvalue fn;

  // Calls fn with the element's object as this; the result, or empty when the context went or
  // the call threw (reported then).
  hvalue call(html::element* e, int argc, JSValueConst* argv) const {
    JSContext* ctx = owner->engine_context();
    if (!ctx) return {};
    hvalue self = hvalue::adopt(element_to_js(ctx, e));
    hvalue result = hvalue::adopt(JS_Call(ctx, fn.get(), self.get(), argc, argv));
    owner->request_job_pump();
    if (!JS_IsException(result.get())) return result;
    owner->report_exception();
    return {};
  }
  bool call_truthy(html::element* e, int argc, JSValueConst* argv) const {
    hvalue result = call(e, argc, argv);
    return !result.is_empty() && JS_ToBool(owner->engine_context(), result.get()) > 0;
  }
};

context& animation_owner(JSContext* ctx) {
  context* c = context::of(ctx);
  if (!c) throw om::type_error("no document context");
  return *c;
}

// The "duration" option: -1 when missing or not a number, a getter's throw passed on.
int32_t duration_option(xcontext& xc, JSValueConst options) {
  int32_t ms = xc.get_int_prop(options, "duration");
  return ms == xcontext::not_set ? -1 : ms;
}

html::ease::easing easing_named(const tool::ustring& name) {
  return html::ease::from_value(tool::value::make_string(name.to_slice()));
}

// The script animator of a step function: the step gets the eased progress, and a false answer
// or a throw ends the animation.
tool::handle<html::script_animator> step_animator(context& c, JSValueConst step, const html::ease::easing& easing,
                                                  int32_t duration) {
  tool::handle<html::script_animator> a(new html::script_animator());
  a->easing = easing;
  a->duration = duration;
  a->callback = [f = held_function{tool::handle<context>(&c), hvalue(step)}](html::view*, html::element* e,
                                                                             double progress) {
    JSValue argv[] = {number_to_js(progress)};
    return f.call_truthy(e, 1, argv);
  };
  return a;
}

// The change of an animated update: the function called once with the element as this.
html::effect_animator_worker::change_function change_calling(context& c, JSValueConst fn) {
  return [f = held_function{tool::handle<context>(&c), hvalue(fn)}](html::view*, html::element* e) {
    return !f.call(e, 0, nullptr).is_empty();
  };
}

// An effect transition, or null when the options name none that would show: no such effect
// or easing, or no time to show it in.
tool::handle<html::animated_effect> effect_of(xcontext& xc, JSValueConst options, const char* default_effect,
                                              int32_t& direction) {
  int32_t duration = duration_option(xc, options);
  if (duration == -1) duration = effect_default_ms;
  tool::ustring ease = xc.text_option("ease", options, tool::wchars(u"linear"));
  tool::string effect = xc.utf8_option("effect", options, tool::chars(default_effect));
  tool::string heading = xc.utf8_option("direction", options, tool::chars("forward"));
  static const char* const directions[] = {"forward", "rollback-forward", "backward", "rollback-backward"};
  direction = 0;
  for (int32_t i = 0; i < 4; ++i)
    if (heading.to_slice() == tool::chars(directions[i])) direction = i;
  html::transition_item timing;
  timing.forward_easing = easing_named(ease);
  timing.forward_duration = duration;
  int32_t code = html::transition_effect_code(effect.to_slice());
  if (!timing.forward_easing.curve || duration <= 0 || !code) return nullptr;
  return html::animated_effect_pool::get(html::animated_effect(timing, code));
}

// Whether the animator still runs on the element: an update with nothing to show ends its
// animator before it is answered.
bool is_running(html::element* e, html::animation* a) {
  for (html::animation* p = e->animations.ptr(); p; p = p->next.ptr())
    if (p == a) return true;
  return false;
}

// Who hears of the end: the function given, else the resolve function of a new Promise, which
// is answered in promise.
held_function end_listener(context& c, JSValueConst on_end, hvalue& promise) {
  JSContext* ctx = c.engine_context();
  if (JS_IsFunction(ctx, on_end)) return {tool::handle<context>(&c), hvalue(on_end)};
  JSValue functions[2];
  promise = hvalue::adopt(JS_NewPromiseCapability(ctx, functions));
  if (JS_IsException(promise.get())) throw exec_exception();
  JS_FreeValue(ctx, functions[1]);
  return {tool::handle<context>(&c), hvalue::adopt(functions[0])};
}

void tell_end(const held_function& f, html::element* e, bool animated) {
  JSValue argv[] = {animated ? JS_TRUE : JS_FALSE};
  f.call(e, 1, argv);
}

JSValue answer_of(JSContext* ctx, const hvalue& promise) {
  return promise.is_empty() ? JS_UNDEFINED : promise.dup(ctx);
}

// Starts the animator with the end told when it stops: the end callback is in place before
// the first frame, which may already be the last.
JSValue start_told(context& c, html::element* e, html::script_animator* a, JSValueConst on_end) {
  hvalue promise;
  held_function f = end_listener(c, on_end, promise);
  html::view* v = c.get_view();
  if (!v) {
    tell_end(f, e, false);
  } else {
    a->end_callbacks.push([f](html::view*, html::element* at, html::animation*) { tell_end(f, at, true); });
    v->start_element_animation(e, a);
  }
  return answer_of(c.engine_context(), promise);
}

// The end of an animated update: when the animator it started still runs, when that stops;
// otherwise at once, with false.
JSValue told_update(context& c, html::element* e, html::effect_animator* started, JSValueConst on_end) {
  hvalue promise;
  held_function f = end_listener(c, on_end, promise);
  if (started && is_running(e, started))
    started->end_callbacks.push([f](html::view*, html::element* at, html::animation*) { tell_end(f, at, true); });
  else
    tell_end(f, e, false);
  return answer_of(c.engine_context(), promise);
}

}  // namespace

namespace element_member {

JSValue animate(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  JSValueConst on_end = arg_at(argc, argv, 2);
  JSValueConst options = arg_at(argc, argv, 1);
  JSValueConst step = arg_at(argc, argv, 0);
  html::element_handle e(element_this(ctx, self));
  if (!JS_IsFunction(ctx, step)) return JS_UNDEFINED;
  context& c = animation_owner(ctx);
  tool::handle<html::animated_effect> fx;
  int32_t direction = 0;
  if (JS_IsObject(options)) {
    tool::string effect = c.utf8_option("effect", options, tool::chars(""));
    if (effect.is_empty()) {
      int32_t duration = duration_option(c, options);
      tool::ustring ease = c.text_option("ease", options, tool::wchars(u"linear"));
      tool::handle<html::script_animator> a = step_animator(c, step, easing_named(ease), duration);
      int32_t fps = c.get_int_prop(options, "FPS");
      if (fps != xcontext::not_set) a->set_frame_rate(fps);
      return start_told(c, e.ptr(), a.ptr(), on_end);
    }
    fx = effect_of(c, options, "", direction);
  }
  tool::handle<html::effect_animator> started =
      html::update_element_animated(c.get_view(), e.ptr(), change_calling(c, step), fx.ptr(), direction);
  return told_update(c, e.ptr(), started.ptr(), on_end);
}

JSValue morph_content(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  JSValueConst options = arg_at(argc, argv, 1);
  JSValueConst step = arg_at(argc, argv, 0);
  html::element_handle e(element_this(ctx, self));
  if (!JS_IsFunction(ctx, step)) throw om::type_error("step function expected");
  context& c = animation_owner(ctx);
  int32_t duration = effect_default_ms;
  tool::ustring ease(u"ease");
  if (JS_IsObject(options)) {
    duration = duration_option(c, options);
    if (duration == -1) duration = effect_default_ms;
    ease = c.text_option("ease", options, tool::wchars(u"linear"));
  }
  tool::handle<html::script_animator> a = step_animator(c, step, easing_named(ease), duration);
  return start_told(c, e.ptr(), a.ptr(), JS_UNDEFINED);
}

JSValue replace_content(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  JSValueConst options = arg_at(argc, argv, 1);
  JSValueConst what = arg_at(argc, argv, 0);
  html::element_handle e(element_this(ctx, self));
  bool vnode = is_vnode(ctx, what);
  if (!vnode && !JS_IsFunction(ctx, what)) throw om::type_error("JSX/VDOM or function expected");
  context& c = animation_owner(ctx);
  html::effect_animator_worker::change_function change;
  if (vnode) {
    change = [keep = tool::handle<context>(&c), node = hvalue(what)](html::view*, html::element* at) {
      if (!keep->engine_context()) return false;
      try {
        reactor_patch(*keep, at, node.get(), true);
        return true;
      } catch (const om::error& error) {
        error.raise(keep->engine_context());
      } catch (const exec_exception&) {
      }
      keep->report_exception();
      return false;
    };
  } else {
    change = change_calling(c, what);
  }
  tool::handle<html::animated_effect> fx;
  int32_t direction = 0;
  if (JS_IsObject(options)) fx = effect_of(c, options, "blend", direction);
  tool::handle<html::effect_animator> started =
      html::update_element_animated(c.get_view(), e.ptr(), std::move(change), fx.ptr(), direction);
  return told_update(c, e.ptr(), started.ptr(), JS_UNDEFINED);
}

}  // namespace element_member
}  // namespace qjs
