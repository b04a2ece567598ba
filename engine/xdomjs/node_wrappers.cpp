// Node wrappers: the class of a node's object follows its sort, tag and document kind (never
// its layout class, which re-classing changes); the script word holds the object's pointer.
#include "xdomjs/node_wrappers.h"

#include "html/dom/element.h"
#include "xdomjs/dom_classes.h"
#include "xdomjs/om_error.h"
#include "xdomjs/runtime.h"
#include "xdomjs/script_word.h"

namespace qjs {
namespace {

// A word outliving its thread's engine has nothing left to release.
void release_word(uint64_t word) {
  if (JSRuntime* rt = runtime::engine_of_thread()) JS_FreeValueRT(rt, object_of_word(word));
}

// On true the caller owns the new reference in out; on false out is not written.
bool script_object_request(JSContext* ctx, html::node* n, JSValue* out) {
  // A document answers only with the object it has; other nodes get theirs made.
  JSValue obj = n->is_document() ? (n->script().get() ? document_to_js(ctx, static_cast<html::document*>(n)) : JS_NULL)
                                 : element_to_js(ctx, n);
  if (!JS_IsObject(obj)) return false;
  *out = obj;
  return true;
}

// The order of the tests decides the class. A document is settled before the element test, and
// among elements svg wins over template and template over fragment, so a node answering yes to
// both of the last two becomes a template_element. False leaves out unset.
bool node_class_of(const html::node* n, dom_class& out) {
  if (n->is_document()) {
    out = dom_class::document;
  } else if (n->is_element()) {
    auto* e = static_cast<const html::element*>(n);
    out = e->is_svg()                 ? dom_class::svg_element
          : e->is_template()          ? dom_class::template_element
          : e->is_document_fragment() ? dom_class::document_fragment
                                      : dom_class::element;
  } else if (n->is_comment()) {
    out = dom_class::comment;
  } else if (n->is_text()) {
    out = dom_class::text;
  } else {
    return false;
  }
  return true;
}

JSValue new_node_object(JSContext* ctx, html::node* n) {
  dom_class c;
  if (!node_class_of(n, c)) return JS_NULL;
  return new_dom_object(ctx, c, n);
}

bool refuses_object(const html::node* n, uint32_t flag) {
  return n->is_element() && static_cast<const html::element*>(n)->has_flag(flag);
}

// Makes and stores the node's object when it has none; false when it cannot be made.
bool make_stored_object(JSContext* ctx, html::node* n, JSValue& failure) {
  // An object already stored is kept, so a node does not get a second one here. failure is written
  // only on false, with null or the exception marker, and callers return it unchanged.
  if (n->script().get()) return true;
  JSValue obj = new_node_object(ctx, n);
  if (!JS_IsObject(obj)) {
    failure = obj;
    return false;
  }
  // The reference from new_node_object passes to the word, so it is not freed here; release_word
  // drops it later.
  store_object(n->script(), obj);
  return true;
}

}  // namespace

void link_instance(JSValueConst instance, html::element* e) {
  JSClassID id = JS_GetClassID(instance);
  // An instance that already carries a node keeps it, so linking twice neither replaces the node
  // nor adds a second reference.
  if (!is_node_class(id) || JS_GetOpaque(instance, id)) return;
  e->add_ref();
  // The opaque pointer is untyped, so it must be stored as tool::resource*, the type node_of casts
  // it back from.
  JS_SetOpaque(instance, static_cast<tool::resource*>(e));
}

void install_node_links() {
  html::script_link::set_release(release_word);
  html::script_link::set_object_function(script_object_request);
}

JSValue document_to_js(JSContext* ctx, html::document* d) {
  if (!d) return JS_NULL;
  JSValue failure = JS_NULL;
  // The flag only prevents making an object; one that is already stored is still handed out below.
  if (!refuses_object(d, html::flag::no_script_object) && !make_stored_object(ctx, d, failure)) return failure;
  return stored_object(ctx, d->script());
}

JSValue element_to_js(JSContext* ctx, html::node* n) {
  if (!n) return JS_NULL;
  if (n->is_document()) return document_to_js(ctx, static_cast<html::document*>(n));
  if (!n->is_element()) return element_object_of(ctx, n);
  auto* e = static_cast<html::element*>(n);
  // As for documents, the flag blocks only the making of an object, not the use of a stored one.
  if (!e->script().get() && !e->has_flag(html::flag::no_script_object)) {
    JSValue obj = new_node_object(ctx, e);
    if (!JS_IsObject(obj)) return obj;
    if (html::view* v = e->get_document_view()) e->ensure_style(v);
    // The flag is read after ensure_style, so the test sees it as styling left it. Under hand-over
    // the caller gets the only reference made here and the word is not written by this function.
    if (e->has_flag(html::flag::script_hand_over)) return obj;
    store_object(e->script(), obj);
  }
  // The word keeps its own reference, and the caller receives an additional one.
  return stored_object(ctx, e->script());
}

JSValue element_object_of(JSContext* ctx, html::node* n) {
  if (!n) return JS_NULL;
  JSValue failure = JS_NULL;
  if (!make_stored_object(ctx, n, failure)) return failure;
  return stored_object(ctx, n->script());
}

JSValue wrap_element_list(JSContext* ctx, const html::element_list& list) {
  JSValue array = JS_NewArray(ctx);
  if (JS_IsException(array)) return array;
  // Defining the property takes over the reference from element_to_js, so nothing is freed here.
  // An element without an object still fills its slot: three elements with none for the second
  // give [object, null, object].
  for (size_t i = 0; i < list.length(); ++i)
    JS_DefinePropertyValueUint32(ctx, array, uint32_t(i), element_to_js(ctx, list[i].ptr()), JS_PROP_C_W_E);
  return array;
}

html::node* node_of(JSValueConst v) {
  // The class is checked first because the opaque pointer of another class would not be a node.
  // The result is borrowed: no reference is added.
  if (!JS_IsObject(v) || !is_node_class(JS_GetClassID(v))) return nullptr;
  return static_cast<html::node*>(static_cast<tool::resource*>(JS_GetOpaque(v, JS_GetClassID(v))));
}

html::element* element_of(JSValueConst v) {
  html::node* n = node_of(v);
  return n && n->is_element() ? static_cast<html::element*>(n) : nullptr;
}

tool::handle<html::node> unwrap_node(JSContext*, JSValueConst v) {
  if (JS_IsNull(v) || JS_IsUndefined(v)) return nullptr;
  html::node* n = node_of(v);
  if (!n) throw om::type_error("Node was deleted");
  return n;
}

html::element* unwrap_element(JSContext*, JSValueConst v) {
  if (JS_IsNull(v) || JS_IsUndefined(v)) return nullptr;
  if (html::element* e = element_of(v)) return e;
  // Three cases end differently: a node object that lost its node gives "Element was deleted",
  // while a live text node and a plain number both fall through to "Element expected".
  if (JS_IsObject(v) && is_node_class(JS_GetClassID(v)) && !node_of(v)) throw om::type_error("Element was deleted");
  throw om::type_error("Element expected");
}

}  // namespace qjs
