// Rendering components and normalising kids. A class component renders through an instance of
// its class kept as its element's script object; a function component is called with the
// element's script object as this when it has an element of its own, and is resolved in place
// (no element) when it stands among the kids of another vnode.
#include "xdomjs/runtime/reactor_render.h"

#include "html/markup/tags.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/runtime/script_word.h"
#include "xdomjs/runtime/style_declared.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/vnode.h"
#include "xdomjs/runtime/vnode_descent.h"
#include "xdomjs/runtime/xview.h"

namespace qjs {
namespace {


// The host's script object, or null.
hvalue host_object(context& c, html::element* host) {
  // A missing host is passed to scripts as null, whereas missing props or kids are passed as
  // undefined.
  return host ? script_object_of(c, host) : hvalue(JS_NULL);
}

// Props (item 1 when an object) and kids as a component is called with them; undefined where the
// vnode has none.
JSValueConst or_undefined(const hvalue& v) { return v.is_empty() ? JS_UNDEFINED : v.get(); }

html::element_handle new_component_element() {
  // The object tag is a placeholder: render_class and render_function overwrite it with the tag of
  // the root that was rendered.
  html::element_handle e(new html::element(uint32_t(html::tag::id_object)));
  e->script_flags |= html::script_flag::mount_pending | html::script_flag::component;
  return e;
}

// The instance becomes the element's script object; a node-class instance without a node of its
// own takes over the link (and its reference) from the object it replaces.
void adopt_instance(context& c, html::element* e, const hvalue& instance) {
  link_instance(instance.get(), e);
  rebind_object(c.engine_context(), e, instance.get());
}

hvalue construct_instance(context& c, JSValueConst tag, JSValueConst props, JSValueConst kids) {
  JSValueConst argv[] = {props, kids};
  hvalue instance = hvalue::adopt(JS_CallConstructor(c.engine_context(), tag, 2, const_cast<JSValue*>(argv)));
  // The pump is requested before the exception check because a constructor that throws may already
  // have queued jobs.
  c.request_job_pump();
  if (JS_IsException(instance.get())) throw exec_exception();
  return instance;
}

// The element slot's instance of the class: reused when it is one, else made (a new element for
// an empty slot; an element of another instance is unmounted first and mounted again later).
hvalue class_instance(context& c, JSValueConst tag, JSValueConst props, JSValueConst kids, html::element_handle& slot) {
  JSContext* ctx = c.engine_context();
  if (!slot) {
    slot = new_component_element();
    hvalue instance = construct_instance(c, tag, props, kids);
    adopt_instance(c, slot.ptr(), instance);
    return instance;
  }
  hvalue obj = script_object_of(c, slot.ptr());
  // An instance of a subclass passes this test too and is reused. A reused instance does not see
  // the new props and kids through its constructor; render_class hands them to its render call
  // instead. A negative answer means the test itself threw.
  int is = JS_IsInstanceOf(ctx, obj.get(), tag);
  if (is < 0) throw exec_exception();
  if (is) return obj;
  auto* v = dynamic_cast<xview*>(c.get_view());
  // The unmount comes before the new instance is made, while the old script object is still bound
  // to the element.
  if (v) v->on_element_unmount(c, slot.ptr());
  hvalue instance = construct_instance(c, tag, props, kids);
  slot->script_flags |= html::script_flag::component;
  adopt_instance(c, slot.ptr(), instance);
  if (v) {
    tool::handle<html::document> d(c.get_document());
    tool::handle<context> keep(&c);
    html::element_handle e(slot);
    // Mounting waits for a posted callback, since the new instance has not rendered yet. The
    // handles keep the document, context and element alive until then, and the element is mounted
    // only if it still belongs to that document.
    v->post_callback([v, d, keep, e] {
      if (e->get_owner_document() == d.ptr()) v->on_element_mount(*keep, e.ptr(), false);
    });
  }
  return instance;
}

// Renders a class component in a fixed order: the instance is found or made, the optional hook
// runs on it, then render runs with the same three arguments. The slot is filled on return, and
// the result is a vnode with a plain string tag.
hvalue render_class(context& c, const hvalue& vnode, JSValueConst tag, const hvalue& render, const hvalue& self_hook,
                    html::element_handle& slot, html::element* host) {
  JSContext* ctx = c.engine_context();
  hvalue props = vnode_props(ctx, vnode.get());
  hvalue kids = flatten_component_kids(c, vnode.get());
  hvalue instance = class_instance(c, tag, or_undefined(props), or_undefined(kids), slot);
  hvalue parent = host_object(c, host);
  JSValueConst argv[] = {or_undefined(props), or_undefined(kids), parent.get()};
  if (self_hook.is_function(ctx)) call_or_throw(c, self_hook.get(), instance.get(), 3, const_cast<JSValue*>(argv));
  hvalue result = call_or_throw(c, render.get(), instance.get(), 3, const_cast<JSValue*>(argv));
  if (!is_vnode(ctx, result.get())) throw om::type_error("render() must return vnode");
  // The result may itself be a component, so it is rendered again with the same slot: one element
  // serves the whole chain. The test is repeated afterwards because an inner component can come
  // back as null or an array, neither of which can be the root of this element.
  result = reactor_render(c, result, slot, host);
  if (!is_vnode(ctx, result.get()) || vnode_is_fragment(ctx, result.get()))
    throw om::type_error("render() must not return fragment");
  slot->tag = interned_tag_of(ctx, result.get());
  return result;
}

// The element is made before the call because its script object is the function's this. Unlike a
// class, a function may return something other than a vnode; that goes back unchanged, and
// reactor_render decides what becomes of it.
hvalue render_function(context& c, const hvalue& vnode, JSValueConst tag, html::element_handle& slot, html::element* host) {
  JSContext* ctx = c.engine_context();
  if (!slot) slot = new_component_element();
  hvalue self = script_object_of(c, slot.ptr());
  hvalue props = vnode_props(ctx, vnode.get());
  hvalue kids = flatten_component_kids(c, vnode.get());
  hvalue parent = host_object(c, host);
  JSValueConst argv[] = {or_undefined(props), or_undefined(kids), parent.get()};
  hvalue result = call_or_throw(c, tag, self.get(), 3, const_cast<JSValue*>(argv));
  if (!is_vnode(ctx, result.get())) return result;
  result = reactor_render(c, result, slot, host);
  // A fragment has no single root to take a tag from, so the element keeps the tag it has.
  if (is_vnode(ctx, result.get()) && !vnode_is_fragment(ctx, result.get())) slot->tag = interned_tag_of(ctx, result.get());
  return result;
}

// False, null and undefined render nothing.
bool is_dropped(JSContext* ctx, JSValueConst v) {
  // True is not dropped, and neither are 0 and the empty string: as kids they become the texts
  // "true", "0" and "".
  return JS_IsNull(v) || JS_IsUndefined(v) || (JS_IsBool(v) && !JS_ToBool(ctx, v));
}

// Appends the normalised items of an array to out.
void normalize_items(context& c, JSValueConst array, html::element* host, tool::array<hvalue>& out);

// Turns one kid into zero or more entries of out, keeping the order. For example, "a", then [1,
// null], then a fragment holding "b" come out as "a", "1", "b". The item is taken by value because
// resolving a function component replaces it.
void normalize_item(context& c, hvalue item, html::element* host, tool::array<hvalue>& out) {
  JSContext* ctx = c.engine_context();
  JSValueConst v = item.get();
  if (is_vnode(ctx, v)) {
    resolve_function_component(c, item, host);
    // The item may now hold another value, even an array, a number or null, so v is read again and
    // the vnode test repeated.
    v = item.get();
  }
  if (is_vnode(ctx, v)) {
    if (!vnode_is_fragment(ctx, v)) {
      out.push(item);
      return;
    }
    vnode_descent level(v);
    hvalue kids = vnode_kids(ctx, v);
    if (!kids.is_empty()) normalize_items(c, kids.get(), host, out);
    return;
  }
  int array = JS_IsArray(ctx, v);
  if (array < 0) throw exec_exception();
  if (array) {
    vnode_descent level(v);
    normalize_items(c, v, host, out);
  } else if (JS_IsString(v)) {
    out.push(item);
  } else if (!is_dropped(ctx, v)) {
    // The conversion can run a script's own toString, and it throws for a symbol.
    hvalue text = hvalue::adopt(JS_ToString(ctx, v));
    if (JS_IsException(text.get())) throw exec_exception();
    out.push(text);
  }
}

void normalize_items(context& c, JSValueConst array, html::element* host, tool::array<hvalue>& out) {
  for_each_item(c.engine_context(), array, [&](hvalue item) { normalize_item(c, std::move(item), host, out); });
}

// Whether the kids hold something a component's kids argument flattens: a non-empty array, or a
// fragment with kids.
bool needs_flattening(JSContext* ctx, JSValueConst kids) {
  // Looks at the top level only: one hit is enough, since flatten_into does the descending.
  // Dropped values do not count as a hit, so [a, null] reaches the component as it is, while [a,
  // null, [b]] becomes [a, b].
  bool found = false;
  for_each_item(ctx, kids, [&](hvalue item) {
    if (found) return;
    JSValueConst v = item.get();
    if (is_vnode(ctx, v)) {
      if (!vnode_is_fragment(ctx, v)) return;
      hvalue inner = vnode_kids(ctx, v);
      int64_t length = 0;
      found = !inner.is_empty() && !JS_GetLength64(ctx, inner.get(), &length) && length > 0;
      return;
    }
    int64_t length = 0;
    found = JS_IsArray(ctx, v) > 0 && !JS_GetLength64(ctx, v, &length) && length > 0;
  });
  return found;
}

// Unlike normalize_item, this calls no components and makes no texts: vnodes, numbers and true are
// copied as they are. The index at is shared by all levels of the recursion, so out fills without
// gaps.
void flatten_into(JSContext* ctx, JSValueConst array, JSValueConst out, uint32_t& at) {
  for_each_item(ctx, array, [&](hvalue item) {
    JSValueConst v = item.get();
    if (is_vnode(ctx, v) && vnode_is_fragment(ctx, v)) {
      vnode_descent level(v);
      hvalue inner = vnode_kids(ctx, v);
      if (!inner.is_empty()) flatten_into(ctx, inner.get(), out, at);
    } else if (!is_vnode(ctx, v) && JS_IsArray(ctx, v) > 0) {
      vnode_descent level(v);
      flatten_into(ctx, v, out, at);
    } else if (!is_dropped(ctx, v)) {
      if (JS_SetPropertyUint32(ctx, out, at++, item.dup(ctx)) < 0) throw exec_exception();
    }
  });
}

}  // namespace

// The atom belongs to the runtime's table; callers use it without freeing it.
JSAtom reactor_atom(binding_atom which) { return runtime::current().atoms[which]; }

html::view* view_when_connected(context& c, const html::node* n) {
  return n && n->is_connected() ? c.get_view() : nullptr;
}

hvalue property_or_throw(JSContext* ctx, JSValueConst obj, binding_atom name) {
  hvalue v = hvalue::adopt(JS_GetProperty(ctx, obj, reactor_atom(name)));
  if (JS_IsException(v.get())) throw exec_exception();
  return v;
}

// Null, false and 0 count as set, so an id of null is still carried over, whereas "" is not.
bool is_unset(JSContext* ctx, JSValueConst v) {
  if (JS_IsUndefined(v)) return true;
  if (!JS_IsString(v)) return false;
  js_utf8 text(ctx, v);
  return text.get().length == 0;
}

hvalue joined_class(JSContext* ctx, JSValueConst own, JSValueConst added) {
  tool::string joined = js_to_string(ctx, own);
  joined += " ";
  joined += js_to_string(ctx, added);
  hvalue out = hvalue::adopt(JS_NewStringLen(ctx, joined.c_str(), joined.length()));
  if (JS_IsException(out.get())) throw exec_exception();
  return out;
}

hvalue script_object_of(context& c, html::element* e) {
  hvalue obj = hvalue::adopt(element_object_of(c.engine_context(), e));
  if (JS_IsException(obj.get())) throw exec_exception();
  return obj;
}

// An empty hvalue stands both for an element that holds no script object and for a property that
// is undefined. Callers rely on this: an empty factory marks a plain element.
hvalue component_state(context& c, html::element* e, binding_atom which) {
  JSContext* ctx = c.engine_context();
  hvalue obj = hvalue::adopt(held_script_object(ctx, e));
  if (!obj.is_object()) return hvalue();
  hvalue v = hvalue::adopt(JS_GetProperty(ctx, obj.get(), reactor_atom(which)));
  if (JS_IsException(v.get())) throw exec_exception();
  return JS_IsUndefined(v.get()) ? hvalue() : v;
}

bool is_class_component(JSContext* ctx, JSValueConst tag, hvalue* render, hvalue* self_hook) {
  if (!JS_IsFunction(ctx, tag)) return false;
  // An arrow function has no prototype object and so is never a class component. The lookup
  // follows the prototype chain, so an inherited render counts. The out parameters are written
  // only when the answer is true, and self_hook may then hold undefined.
  hvalue proto = property_or_throw(ctx, tag, atom_prototype);
  if (!proto.is_object()) return false;
  hvalue r = property_or_throw(ctx, proto.get(), atom_render);
  if (!r.is_function(ctx)) return false;
  if (render) *render = r;
  if (self_hook) *self_hook = property_or_throw(ctx, proto.get(), atom_this);
  return true;
}

uint32_t interned_tag_of(JSContext* ctx, JSValueConst vnode) {
  int32_t id = html::intern_tag_name(vnode_tag_text(ctx, vnode).to_slice(), true);
  // A negative id, meaning no tag could be interned, becomes 0, so that it does not turn into a
  // huge unsigned value.
  return id < 0 ? 0 : uint32_t(id);
}

// Resolves a component vnode until its root has a string tag. The slot goes in and out: a
// component fills it when it is empty, while a vnode with a string tag comes straight back and
// leaves it alone.
hvalue reactor_render(context& c, const hvalue& vnode, html::element_handle& slot, html::element* host) {
  JSContext* ctx = c.engine_context();
  hvalue tag = vnode_tag(vnode.get());
  if (JS_IsString(tag.get())) return vnode;
  vnode_descent level(vnode.get());
  hvalue render, self_hook, result;
  if (is_class_component(ctx, tag.get(), &render, &self_hook))
    result = render_class(c, vnode, tag.get(), render, self_hook, slot, host);
  else if (JS_IsFunction(ctx, tag.get()))
    result = render_function(c, vnode, tag.get(), slot, host);
  else
    return hvalue(JS_NULL);
  if (is_vnode(ctx, result.get())) {
    // Inner components have transferred their props by now, so the outermost comes last. With
    // class "a" on the root, "b" on the inner component and "c" on the outer one, the root ends
    // with "a b c"; for an id, the outer one wins.
    transfer_component_props(c, result.get(), vnode.get());
    return result;
  }
  // An array is kept for the caller to treat as a list of kids. Any other value, a string
  // included, counts as nothing here, although the same string returned by a function component
  // among kids becomes a text.
  return JS_IsArray(ctx, result.get()) > 0 ? result : hvalue(JS_NULL);
}

// What comes out holds only strings and vnodes that are not fragments, with function components
// already called and class components left for their own elements. The child walks count on this
// to pair kids with nodes one to one.
tool::array<hvalue> normalize_kids(context& c, JSValueConst vnode, html::element* host) {
  tool::array<hvalue> out;
  JSContext* ctx = c.engine_context();
  if (!is_vnode(ctx, vnode)) return out;
  hvalue kids = vnode_kids(ctx, vnode);
  if (!kids.is_empty()) normalize_items(c, kids.get(), host, out);
  return out;
}

bool resolve_function_component(context& c, hvalue& vnode, html::element* host) {
  JSContext* ctx = c.engine_context();
  hvalue tag = vnode_tag(vnode.get());
  // False leaves the vnode untouched. True means it was replaced by whatever the function
  // returned, which need not be a vnode.
  if (!JS_IsFunction(ctx, tag.get()) || is_class_component(ctx, tag.get())) return false;
  vnode_descent level(vnode.get());
  hvalue props = vnode_props(ctx, vnode.get());
  hvalue kids = vnode_kids(ctx, vnode.get());
  hvalue parent = host_object(c, host);
  JSValueConst argv[] = {or_undefined(props), or_undefined(kids), parent.get()};
  hvalue result = call_or_throw(c, tag.get(), JS_UNDEFINED, 3, const_cast<JSValue*>(argv));
  if (is_vnode(ctx, result.get())) {
    // The answer is ignored because result is usable either way. It can stop being a vnode in this
    // call, though, so it is tested again before props are transferred to it.
    resolve_function_component(c, result, host);
    if (is_vnode(ctx, result.get())) transfer_component_props(c, result.get(), vnode.get());
  }
  vnode = result;
  return true;
}

hvalue flatten_component_kids(context& c, JSValueConst vnode) {
  JSContext* ctx = c.engine_context();
  hvalue kids = vnode_kids(ctx, vnode);
  // With nothing to flatten, the component receives the vnode's own kids array, not a copy.
  if (kids.is_empty() || !needs_flattening(ctx, kids.get())) return kids;
  hvalue flat = hvalue::adopt(JS_NewArray(ctx));
  if (JS_IsException(flat.get())) throw exec_exception();
  uint32_t at = 0;
  flatten_into(ctx, kids.get(), flat.get(), at);
  return flat;
}

void transfer_component_props(context& c, JSValueConst rendered, JSValueConst component) {
  JSContext* ctx = c.engine_context();
  hvalue from = vnode_props(ctx, component);
  if (from.is_empty()) return;
  static constexpr binding_atom carried[] = {atom_id, atom_class, atom_name, atom_type, atom_key, atom_var};
  hvalue values[std::size(carried)];
  bool any = false;
  for (size_t i = 0; i < std::size(carried); ++i) {
    values[i] = property_or_throw(ctx, from.get(), carried[i]);
    any = any || !is_unset(ctx, values[i].get());
  }
  // Leaving here spares a root without props from being given an empty object.
  if (!any) return;
  hvalue to = vnode_props(ctx, rendered);
  if (to.is_empty()) {
    to = hvalue::adopt(JS_NewObject(ctx));
    if (JS_IsException(to.get()) || JS_SetPropertyUint32(ctx, rendered, 1, to.dup(ctx)) < 0) throw exec_exception();
  }
  for (size_t i = 0; i < std::size(carried); ++i) {
    if (is_unset(ctx, values[i].get())) continue;
    JSAtom name = reactor_atom(carried[i]);
    // A carried value replaces the root's own, except for class, where the root's names come first
    // and the component's are added: "a" on the root and "b" on the component give "a b".
    hvalue value = values[i];
    if (carried[i] == atom_class) {
      hvalue own = property_or_throw(ctx, to.get(), atom_class);
      if (!is_unset(ctx, own.get())) value = joined_class(ctx, own.get(), value.get());
    }
    if (JS_SetProperty(ctx, to.get(), name, value.dup(ctx)) < 0) throw exec_exception();
  }
}

}  // namespace qjs
