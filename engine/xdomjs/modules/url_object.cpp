// URL records and their objects. The class id is the process's; each runtime registers the
// class record (finalizer: release the record) on the first context that registers the class.
#include "xdomjs/modules/url_object.h"

#include <mutex>

#include "xdomjs/runtime/binding_atoms.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs {
namespace {

JSClassID url_id = 0;

void finalize_url_object(JSRuntime*, JSValue v) {
  if (xurl* u = url_of(v)) u->release();
}

}  // namespace

// A copied record gets the same treatment as a parsed one, so both ways of filling a record move a
// '#' out of the query.
xurl::xurl(const tool::url& u) : tool::url(u) { take_fragment_from_query(); }

void xurl::assign(tool::chars text) {
  parse(text);
  take_fragment_from_query();
}

// For the query "a=1#top" with an empty anchor, the '#' is at 3, so the anchor becomes "top" and
// the query "a=1". A record that already has an anchor keeps its query whole.
void xurl::take_fragment_from_query() {
  int64_t hash = query.to_slice().index_of('#');
  if (hash < 0 || !anchor.is_empty()) return;
  tool::chars q = query;
  // The anchor is taken before the query is shortened, because its text lies in the part that is
  // cut off.
  anchor = q.sub(size_t(hash) + 1);
  query = q.head(size_t(hash));
}

JSClassID url_class_id() {
  static std::once_flag allocated;
  std::call_once(allocated, [] { JS_NewClassID(&url_id); });
  return url_id;
}

void register_url_runtime_class(JSRuntime* rt) {
  if (JS_IsRegisteredClass(rt, url_class_id())) return;
  JSClassDef def{};
  def.class_name = "URL";
  def.finalizer = finalize_url_object;
  JS_NewClass(rt, url_class_id(), &def);
}

JSValue url_to_js(JSContext* ctx, xurl* u, JSValueConst new_target) {
  if (!u) return JS_NULL;
  JSValue obj;
  if (JS_IsUndefined(new_target)) {
    obj = JS_NewObjectClass(ctx, int(url_class_id()));
  } else {
    hvalue proto = hvalue::adopt(JS_GetProperty(ctx, new_target, runtime::current().atoms[atom_prototype]));
    if (JS_IsException(proto.get())) return JS_EXCEPTION;
    obj = JS_NewObjectProtoClass(ctx, proto.get(), url_class_id());
  }
  if (JS_IsException(obj)) return obj;
  // Counted only once the object exists, so a failed creation leaves the record's count as it was.
  // finalize_url_object releases this reference.
  u->add_ref();
  JS_SetOpaque(obj, u);
  return obj;
}

// The id is 0 until url_class_id has first run; no URL object can exist before that, so the answer
// is null.
xurl* url_of(JSValueConst v) { return url_id ? static_cast<xurl*>(JS_GetOpaque(v, url_id)) : nullptr; }

xurl& parsed_for_call(JSContext* ctx, JSValueConst v, tool::handle<xurl>& temporary) {
  if (!JS_IsString(v)) throw om::type_error("URL was deleted");
  temporary = new xurl();
  temporary->assign(js_utf8(ctx, v).get());
  return *temporary;
}

}  // namespace qjs
