// Node wrappers: the class of a node's object follows its sort, tag and document kind (never
// its layout class, which re-classing changes); the script word holds the object's pointer.
#include "xdomjs/runtime/node_wrappers.h"

#include "html/behaviors/ctl.h"
#include "html/dom/document_fragment.h"
#include "html/dom/element.h"
#include "tool/text/ascii.h"
#include "xdomjs/runtime/dom_classes.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/dom/placeholder_nodes.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/runtime/script_word.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

// A word outliving its thread's engine has nothing left to release or hold.
void release_word(uint64_t word) {
  // The link passes only the word, with no context, so the reference is given back through the
  // runtime.
  if (JSRuntime* rt = runtime::engine_of_thread()) JS_FreeValueRT(rt, object_of_word(word));
}

void retain_word(uint64_t word) {
  // Duplicating a value only raises the count in the object's own header, so no context is needed.
  if (runtime::engine_of_thread()) JS_DupValue(nullptr, object_of_word(word));
}

bool script_object_request(JSContext* ctx, html::node* n, JSValue* out) {
  // A document answers only with the object it has; other nodes get theirs made.
  JSValue obj = n->is_document() ? (n->script().get() ? document_to_js(ctx, static_cast<html::document*>(n)) : JS_NULL)
                                 : element_to_js(ctx, n);
  // Null and the exception marker both fail this test, and out is then left as it was.
  if (!JS_IsObject(obj)) return false;
  *out = obj;
  return true;
}

// The class of an element that is no document.
dom_class element_class_of(const html::element* e) {
  // The order decides for an element that answers to more than one kind: a template that is also a
  // document fragment gets the template class.
  return e->is_svg()                 ? dom_class::svg_element
         : e->is_template()          ? dom_class::template_element
         : e->is_document_fragment() ? dom_class::document_fragment
                                     : dom_class::element;
}

// The document test has to come first, since a document that also answers is_element would
// otherwise get an element class. On false, out is left unset, so callers must test the answer
// before using it.
bool node_class_of(const html::node* n, dom_class& out) {
  if (n->is_document()) {
    out = dom_class::document;
  } else if (n->is_element()) {
    out = element_class_of(static_cast<const html::element*>(n));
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

// The word keeps obj, with a reference of its own while a live tree holds the node. An object
// of another kind (a component instance) does not hold the node, so it stays held.
void keep_object(html::node* n, JSValueConst obj, bool own) {
  // A weak word adds no reference, so the caller's is the only one and the object can go once
  // script drops it. That is right only while the object itself holds the node and no live tree
  // does; every other case stores a duplicate, which the word then owns.
  if (own && !n->in_live_tree())
    n->script().set_weak(word_of(obj));
  else
    n->script().set(word_of(JS_DupValue(nullptr, obj)), own);
}

bool is_own_object(html::node* n, JSValueConst obj) {
  JSClassID id;
  void* payload = JS_GetAnyOpaque(obj, &id);
  // The class is tested before the payload is cast, because only node classes are known to store a
  // node there.
  return is_node_class(id) && node_payload(payload) == n;
}

// The node's object, made and kept when it has none; a new reference.
JSValue kept_object(JSContext* ctx, html::node* n) {
  if (n->script().get()) return stored_object(ctx, n->script());
  JSValue obj = new_node_object(ctx, n);
  if (JS_IsObject(obj)) keep_object(n, obj, true);
  return obj;
}

bool is_element_object(JSValueConst v) { return JS_IsObject(v) && is_element_class(JS_GetClassID(v)); }

}  // namespace

void link_instance(JSValueConst instance, html::element* e) {
  JSClassID id = JS_GetClassID(instance);
  // An instance that already has a payload is left alone, so calling this twice adds no second
  // reference.
  if (!is_node_class(id) || JS_GetOpaque(instance, id)) return;
  e->add_ref();
  // The pointer is stored as a tool::resource because node_payload casts the untyped payload back
  // through that type. Storing the element pointer directly would break that cast if the two
  // addresses differ.
  JS_SetOpaque(instance, static_cast<tool::resource*>(e));
}

// The hooks are static and get no engine argument, which is why the word callbacks look the engine
// up by thread.
void install_node_links() {
  html::script_link::set_release(release_word);
  html::script_link::set_retain(retain_word);
  html::script_link::set_object_function(script_object_request);
}

JSValue document_to_js(JSContext* ctx, html::document* d) {
  if (!d) return JS_NULL;
  // A flagged document answers with what its word already holds and never reaches the making of an
  // object.
  if (d->has_flag(html::flag::no_script_object)) return stored_object(ctx, d->script());
  return kept_object(ctx, d);
}

// Documents and non-elements go to their own paths first; only a plain element reaches the
// disposed and flag tests below.
JSValue new_element_object(JSContext* ctx, html::node* n) {
  if (n->is_document()) return document_to_js(ctx, static_cast<html::document*>(n));
  if (!n->is_element()) return kept_object(ctx, n);
  auto* e = static_cast<html::element*>(n);
  if (e->script().get() || e->is_disposed() || e->has_flag(html::flag::no_script_object))
    return stored_object(ctx, e->script());
  JSValue obj = new_dom_object(ctx, element_class_of(e), e);
  if (!JS_IsObject(obj)) return obj;
  if (html::view* v = xcontext(ctx).get_view()) e->ensure_style(v);
  // For a handed-over element the word stays empty, so the caller's reference is the only one and
  // a later request makes another object.
  if (!e->has_flag(html::flag::script_object_handed_over)) keep_object(e, obj, true);
  return obj;
}

JSValue element_object_of(JSContext* ctx, html::node* n) { return element_to_js(ctx, n); }

void rebind_object(JSContext* ctx, html::node* n, JSValueConst instance) {
  // This is a reference of its own, so the old object outlives the changes to its payload and is
  // freed only after them.
  JSValue old = stored_object(ctx, n->script());
  // When the instance already is the node's object, it must keep its payload, so only a different
  // object that really carries this node is detached.
  if (JS_IsObject(old) && JS_VALUE_GET_PTR(old) != JS_VALUE_GET_PTR(instance) && is_own_object(n, old)) {
    // The pointer goes before the reference it stood for, so the old object never points at a node
    // it no longer holds. The node is still used below, so something else, such as the instance or
    // the caller, must hold it.
    JS_SetOpaque(old, nullptr);
    n->release();
  }
  JS_FreeValue(ctx, old);
  n->script().clear();
  // An instance that does not carry the node counts as not own and is held strongly, even when the
  // node is outside a live tree.
  keep_object(n, instance, is_own_object(n, instance));
}

tool::string script_debug_name(const html::node* n) {
  tool::string name = n->get_debug_name();
  if (!n->is_element() || n->is_document()) return name;
  int64_t start = name.to_slice().index_of('(');
  tool::string out;
  bool in_tag = false, passed = false;
  for (char c : name.to_slice()) {
    // Lowering starts at the first parenthesis and ends at the first '#', '.' or ')':
    // "Element(DIV#Main.A)" becomes "Element(div#Main.A)", with id and classes keeping their case.
    // A later '(' does not start it again.
    if (!passed && c == '(') in_tag = passed = true;
    else if (c == '#' || c == '.' || c == ')') in_tag = false;
    out.append(in_tag ? tool::ascii::to_lower(c) : c);
  }
  return start < 0 ? name : out;
}

JSValue wrap_element_list(JSContext* ctx, const html::element_list& list) {
  JSValue array = JS_NewArray(ctx);
  if (JS_IsException(array)) return array;
  for (size_t i = 0; i < list.length(); ++i)
    JS_DefinePropertyValueUint32(ctx, array, uint32_t(i), element_to_js(ctx, list[i].ptr()), JS_PROP_C_W_E);
  return array;
}

html::node* node_of_prototype(JSContext* ctx, JSValueConst v) {
  return is_class_prototype(ctx, v, dom_class::node) ? node_proto() : nullptr;
}

html::node* text_of(JSContext* ctx, JSValueConst v) {
  if (!JS_IsObject(v)) return nullptr;
  JSClassID id;
  void* payload = JS_GetAnyOpaque(v, &id);
  // An object that lost its node answers null here and does not fall through to the prototype
  // test.
  if (id == class_id_of(dom_class::text) || id == class_id_of(dom_class::node)) return node_payload(payload);
  return is_class_prototype(ctx, v, dom_class::text) ? text_proto() : nullptr;
}

html::element* element_of(JSContext* ctx, JSValueConst v) {
  JSClassID id;
  void* payload = JS_GetAnyOpaque(v, &id);
  if (is_element_class(id)) return static_cast<html::element*>(node_payload(payload));
  return is_class_prototype(ctx, v, dom_class::element) ? element_proto() : nullptr;
}

[[gnu::noinline, gnu::cold]] void throw_node_deleted() { throw om::type_error("Node was deleted"); }

tool::handle<html::node> unwrap_node(JSContext* ctx, JSValueConst v) {
  if (JS_IsNull(v) || JS_IsUndefined(v)) return nullptr;
  html::node* n = node_of(ctx, v);
  if (!n) throw_node_deleted();
  return n;
}

html::element* unwrap_element(JSContext* ctx, JSValueConst v) {
  // Undefined is not let through as unwrap_node does; it ends in "Element expected".
  if (JS_IsNull(v)) return nullptr;
  if (html::element* e = element_of(ctx, v)) return e;
  // element_of has already failed, so an object of an element class that gets here has lost its
  // element.
  if (is_element_object(v)) throw om::type_error("Element was deleted");
  throw om::type_error("Element expected");
}

html::element_handle mutation_container_of(JSContext* ctx, html::element* e) {
  if (!e) return nullptr;
  html::element_handle hold(e);
  // Styling runs before behaviors is read, so the test below sees them as styling left them.
  if (html::view* v = xcontext(ctx).get_view()) e->style_for_view(v);
  if (e->behaviors) return e->behaviors->get_owner_element(e);
  if (e->is_template()) return html::element_handle(e->template_content().ptr());
  return hold;
}

}  // namespace qjs
