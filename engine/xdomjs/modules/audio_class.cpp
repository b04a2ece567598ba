// The Audio class. Its promises settle on the document's thread: a file's mapping is posted
// there, a request completes there, and the end of playback is posted there by the player.
#include "xdomjs/modules/audio_class.h"

#include <cmath>
#include <iterator>
#include <mutex>

#include "html/markup/request.h"
#include "tool/url/url.h"
#include "xdomjs/modules/audio_player.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/promise_settling.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs {
namespace audio_parts {
namespace {

JSClassID audio_id = 0;

// The id is allocated once for the whole process, and call_once makes a first use from several
// threads at a time yield a single id. The class itself is registered for each runtime in
// register_audio_class.
JSClassID audio_class_id() {
  static std::once_flag allocated;
  std::call_once(allocated, [] { JS_NewClassID(&audio_id); });
  return audio_id;
}

// Gives back the reference that audio_to_js took. An object that never received a player has a
// null opaque and is passed over. A player that is still sounding survives this, because it holds
// a reference to itself.
void finalize_audio_object(JSRuntime*, JSValue v) {
  if (auto* a = static_cast<xaudio*>(JS_GetOpaque(v, audio_id))) a->release();
}

// A new script object for the player, holding a reference of its own.
JSValue audio_to_js(JSContext* ctx, xaudio* a) {
  JSValue obj = JS_NewObjectClass(ctx, int(audio_class_id()));
  if (JS_IsException(obj)) return obj;
  // The reference is taken only once the object exists, so a failed creation leaves the player's
  // count unchanged.
  a->add_ref();
  JS_SetOpaque(obj, a);
  return obj;
}

xaudio& player_of(JSValueConst v) {
  auto* a = static_cast<xaudio*>(JS_GetOpaque(v, audio_class_id()));
  if (!a) throw om::type_error("Audio object expected");
  return *a;
}

// Load and play need a context that still has a document, since a player is bound to one. Throwing
// here comes before any promise is made.
context& audio_owner(JSContext* ctx) {
  context* c = context::of(ctx);
  if (!c || !c->get_document()) throw om::type_error("no document context");
  return *c;
}

// A promise's resolving functions, called once on the context's thread.
struct settlement {
  // The handle keeps the context object alive while a settlement waits in posted work, a request
  // or on_done. Its engine context may end earlier, which is why call and resolve_with test for
  // it.
  tool::handle<context> owner;
  hvalue resolve, reject;

  // The promise of a new settlement.
  static JSValue make(context& c, settlement& out) {
    // The engine fills index 0 with the resolving function and index 1 with the rejecting one.
    // Both are owned values, so the settlement adopts them rather than duplicating them.
    JSValue functions[2];
    JSValue promise = JS_NewPromiseCapability(c.engine_context(), functions);
    if (JS_IsException(promise)) throw exec_exception();
    out = {tool::handle<context>(&c), hvalue::adopt(functions[0]), hvalue::adopt(functions[1])};
    return promise;
  }
  // Nothing is settled once the context has ended its script life.
  void call(const hvalue& fn, JSValue value) const {
    if (owner->engine_context()) settle_in_context(*owner, value, fn);
  }
  void resolve_with(xaudio* a) const {
    // The engine context is tested here as well as in call, because the Audio object is created
    // before call runs and needs a live context.
    if (JSContext* ctx = owner->engine_context()) call(resolve, audio_to_js(ctx, a));
  }
  // An integer value is built without a context and owns nothing, so it can be made even after the
  // script life has ended.
  void reject_with(int32_t code) const { call(reject, JS_MKVAL(JS_TAG_INT, code)); }
};

// A local file is mapped on the view's thread; a remote document's goes through the requests,
// which refuse it as they refuse every local resource to remote code.
void load_file(context& c, const settlement& s, tool::chars url) {
  tool::ustring path = tool::url::to_file_path_a(url);
  // The path is converted beforehand and captured by value, because the url slice refers to the
  // caller's string, which is gone when posted work runs. The handles keep the document and the
  // view alive until then.
  auto map = [s, path, owner = tool::handle<html::document>(c.get_document()), v = tool::handle<html::view>(c.get_view())] {
    tool::handle<xaudio> a(new xaudio(owner.ptr(), v.ptr()));
    const uint8_t* bytes = a->source_file.open(path.to_slice());
    // A file that cannot be mapped rejects with 404, so script sees the same kind of number as for
    // a failed request.
    if (!bytes) return s.reject_with(404);
    // The slice points into the mapping owned by source_file of the same player, so the bytes stay
    // valid as long as the player does.
    a->data = tool::bytes(bytes, a->source_file.size);
    s.resolve_with(a.ptr());
  };
  // Without a view there is no queue to post to, so the mapping is done at once and the promise is
  // settled before load returns it.
  if (html::view* v = c.get_view())
    v->call(map, false);
  else
    map();
}

void load_requested(context& c, const settlement& s, tool::chars url) {
  html::view* v = c.get_view();
  if (!v) return s.reject_with(0);
  tool::handle<html::request> r(new html::request(url, html::request::sound_data));
  r->requester = c.get_document();
  // The callback holds the document and the view weakly, so its own captures do not prolong their
  // lives while the request is pending. It is attached before the request starts, so it is in
  // place however soon that completes.
  r->add_callback([s, owner = tool::weak_handle<html::document>(c.get_document()),
                   view = tool::weak_handle<html::view>(v)](html::request* done) {
    if (!done->ok) {
      s.reject_with(done->status);
      return true;
    }
    tool::handle<xaudio> a(new xaudio(owner.ptr(), view.ptr()));
    if (done->data.is_empty())
      a->source_buffer.assign(done->data_bytes());
    else
      a->source_buffer = std::move(done->data);
    // Taken only after source_buffer has its final contents, because the slice refers to that
    // array's storage.
    a->data = a->source_buffer.to_slice();
    s.resolve_with(a.ptr());
    return true;
  });
  v->load_request_sync(r.ptr(), false);
}

JSValue load(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  context& c = audio_owner(ctx);
  JSValueConst argument = arg_at(argc, argv, 0);
  // A missing argument gives an empty URL. That fails the "file:" test below and goes through the
  // requests like any other URL.
  tool::string url = JS_IsUndefined(argument) ? tool::string() : js_to_string(ctx, argument);
  settlement s;
  hvalue promise = hvalue::adopt(settlement::make(c, s));
  if (url.length() >= 5 && url.to_slice().starts_with(tool::chars("file:")) && !c.is_remote_origin())
    load_file(c, s, url.to_slice());
  else
    load_requested(c, s, url.to_slice());
  return promise.dup(ctx);
}

// Calling or constructing Audio yields undefined. Audio objects come from audio_to_js, when a load
// or a playback resolves its promise.
JSValue construct_audio(JSContext*, JSValueConst, int, JSValueConst*) { return JS_UNDEFINED; }

// A second play stops the playback in progress first, which settles its promise.
JSValue play(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  xaudio& a = player_of(self);
  context& c = audio_owner(ctx);
  // This must precede the assignment to on_done: stop runs the old callback, and overwriting it
  // instead would leave the earlier promise pending.
  if (a.state != tool::audio::idle) a.stop();
  settlement s;
  hvalue promise = hvalue::adopt(settlement::make(c, s));
  a.on_done = [s](xaudio* done) { s.resolve_with(done); };
  if (int32_t failed = a.play()) {
    // The callback is dropped before rejecting, so a later stop finds nothing pending and cannot
    // try to resolve a promise that has already been rejected.
    a.on_done = nullptr;
    s.reject_with(failed);
  }
  return promise.dup(ctx);
}

// A pending play promise is resolved with the player, not rejected, so script awaiting it
// continues as it would after a natural end. With nothing pending, finish returns at once.
JSValue stop(JSContext*, JSValueConst self, int, JSValueConst*) {
  player_of(self).stop();
  return JS_TRUE;
}

JSValue pause(JSContext*, JSValueConst self, int, JSValueConst*) {
  player_of(self).pause();
  return JS_TRUE;
}

JSValue resume(JSContext*, JSValueConst self, int, JSValueConst*) {
  player_of(self).resume();
  return JS_TRUE;
}

// A value that gives no finite number is refused: a NaN or infinite gain would reach the device.
double number_argument(JSContext* ctx, JSValueConst v) {
  double d = 0;
  // The engine's own conversion error is taken and freed, so that the type error thrown below is
  // the one reported, whether the conversion failed or gave NaN or an infinity.
  if (JS_ToFloat64(ctx, &d, v) < 0) JS_FreeValue(ctx, JS_GetException(ctx));
  else if (std::isfinite(d)) return d;
  throw om::type_error("number expected");
}

JSValue get_progress(JSContext* ctx, JSValueConst self) {
  float p = 0;
  return player_of(self).progress(p) ? JS_NewFloat64(ctx, p) : JS_UNDEFINED;
}

JSValue set_progress(JSContext* ctx, JSValueConst self, JSValueConst value) {
  player_of(self);
  number_argument(ctx, value);
  return JS_UNDEFINED;
}

JSValue get_volume(JSContext* ctx, JSValueConst self) { return JS_NewFloat64(ctx, player_of(self).current_volume()); }

JSValue set_volume(JSContext* ctx, JSValueConst self, JSValueConst value) {
  xaudio& a = player_of(self);
  a.set_volume(static_cast<float>(number_argument(ctx, value)));
  return JS_UNDEFINED;
}

const JSCFunctionListEntry audio_members[] = {
    entry::string_property("[Symbol.toStringTag]", "Audio", JS_PROP_CONFIGURABLE),
    entry::method("play", 1, guarded<play>),
    entry::method("stop", 0, guarded<stop>),
    entry::method("pause", 0, guarded<pause>),
    entry::method("resume", 0, guarded<resume>),
    entry::getter_setter("progress", guarded_getter<get_progress>, guarded_setter<set_progress>),
    entry::getter_setter("volume", guarded_getter<get_volume>, guarded_setter<set_volume>),
};

const JSCFunctionListEntry audio_statics[] = {
    entry::method("load", 1, guarded<load>),
};

}  // namespace
}  // namespace audio_parts

void register_audio_class(JSContext* ctx) {
  using namespace audio_parts;
  JSRuntime* rt = JS_GetRuntime(ctx);
  // Contexts may share a runtime, and the engine refuses to register the same class id twice, so
  // only the first context registers it. The prototype and constructor below are made for each
  // context.
  if (!JS_IsRegisteredClass(rt, audio_class_id())) {
    JSClassDef def{};
    def.class_name = "Audio";
    def.finalizer = finalize_audio_object;
    JS_NewClass(rt, audio_class_id(), &def);
  }
  JSValue proto = JS_NewObject(ctx);
  JS_SetPropertyFunctionList(ctx, proto, audio_members, int(std::size(audio_members)));
  JSValue ctor = JS_NewCFunction2(ctx, guarded<construct_audio>, "Audio", 2, JS_CFUNC_constructor_or_func, 0);
  JS_SetPropertyFunctionList(ctx, ctor, audio_statics, int(std::size(audio_statics)));
  JS_SetConstructor(ctx, ctor, proto);
  hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
  // This call consumes ctor and the next one consumes proto, so both come after the last use of
  // those values. JS_SetConstructor only links the two and takes neither over.
  JS_DefinePropertyValueStr(ctx, global.get(), "Audio", ctor, JS_PROP_CONFIGURABLE);
  JS_SetClassProto(ctx, audio_class_id(), proto);
}

}  // namespace qjs
