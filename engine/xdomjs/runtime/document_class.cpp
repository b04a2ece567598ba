// The Document class's registration, constructor and the document of `this`.
#include "xdomjs/runtime/document_class.h"

#include <mutex>

#include "html/markup/tags.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/dom_classes.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/node_wrappers.h"

namespace qjs {
namespace {

// Objects made by `new Document` carry no document: every member throws for them.
JSValue construct_document(JSContext* ctx, JSValueConst new_target, int, JSValueConst*) {
  // Taking the prototype from new_target lets a script class that extends Document get objects
  // with its own prototype. Reading it can run a getter, hence the exception check.
  hvalue proto = hvalue::adopt(JS_GetPropertyStr(ctx, new_target, "prototype"));
  if (JS_IsException(proto.get())) return JS_EXCEPTION;
  return JS_NewObjectProtoClass(ctx, proto.get(), class_id_of(dom_class::document));
}

html::document* blank_document() {
  static std::once_flag made;
  static html::document* blank = nullptr;
  std::call_once(made, [] {
    blank = new html::document(u"about:blank", html::tag::id_html);
    // This reference is never given back, so the document lives until the process ends.
    blank->add_ref();
  });
  return blank;
}

}  // namespace

html::document* document_of_this(JSContext* ctx, JSValueConst this_val) {
  if (tool::resource* payload = payload_of(this_val, dom_class::document)) return static_cast<html::document*>(payload);
  // Only objects have a pointer worth comparing. The prototype is that of ctx, so reading a member
  // on Document.prototype works on the blank document, while an object without a payload falls
  // through to the throw.
  if (JS_IsObject(this_val)) {
    hvalue proto = hvalue::adopt(JS_GetClassProto(ctx, class_id_of(dom_class::document)));
    if (JS_VALUE_GET_PTR(proto.get()) == JS_VALUE_GET_PTR(this_val)) return blank_document();
  }
  throw om::type_error("Document was deleted");
}

// Element's prototype must be registered in ctx first, because make_class_prototype chains to
// whatever is stored there.
void register_document_class(JSContext* ctx) {
  int count = 0;
  const JSCFunctionListEntry* members = document_members(count);
  make_class_prototype(ctx, dom_class::document, dom_class::element, members, count);
  hvalue proto = hvalue::adopt(JS_GetClassProto(ctx, class_id_of(dom_class::document)));
  JSValue ctor = JS_NewCFunction2(ctx, construct_document, "Document", 2, JS_CFUNC_constructor, 0);
  JS_SetConstructor(ctx, ctor, proto.get());
  hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
  // This call takes over the reference to ctor, so it must not be freed here.
  JS_DefinePropertyValueStr(ctx, global.get(), "Document", ctor, JS_PROP_CONFIGURABLE);
}

}  // namespace qjs
