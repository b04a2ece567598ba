// What the reactor's builder and patcher share: rendering a component vnode into its element,
// the children of a vnode as they are built, and the state a component element keeps on its
// script object.
#pragma once

#include "html/dom/element.h"
#include "quickjs.h"
#include "tool/containers/array.h"
#include "xdomjs/runtime/binding_atoms.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/om_error.h"

namespace qjs {

class context;

JSAtom reactor_atom(binding_atom which);

// The view to tell of changes at n: none while n is outside a document (the view hears of a
// subtree when it is inserted).
html::view* view_when_connected(context& c, const html::node* n);

// A property read; exec_exception with the error pending when the read throws.
hvalue property_or_throw(JSContext* ctx, JSValueConst obj, binding_atom name);
// Undefined or the empty string: what a component prop does not set.
bool is_unset(JSContext* ctx, JSValueConst v);
// The text of a class, one space and the text of the class added to it.
hvalue joined_class(JSContext* ctx, JSValueConst own, JSValueConst added);

// The element's script object, made when it has none.
hvalue script_object_of(context& c, html::element* e);
// A property of the script object the element has (none is made); empty without one.
hvalue component_state(context& c, html::element* e, binding_atom which);
// The tag of a class component: a function whose prototype's render is a function; render and
// the prototype's "this" are answered when asked for.
bool is_class_component(JSContext* ctx, JSValueConst tag, hvalue* render = nullptr, hvalue* self_hook = nullptr);
// The tag id of a vnode's tag text, registered when new.
uint32_t interned_tag_of(JSContext* ctx, JSValueConst vnode);

// Renders a component vnode into the element slot (made when empty, or given a new instance of
// another class): the vnode its render gave, with the component's props moved onto it, an array,
// or null. A vnode with a string tag is answered as it is.
hvalue reactor_render(context& c, const hvalue& vnode, html::element_handle& slot, html::element* host);

// The kids to build: function components resolved, fragments and arrays flattened, false, null
// and undefined dropped, other values but vnodes and strings turned into their text.
tool::array<hvalue> normalize_kids(context& c, JSValueConst vnode, html::element* host);
// Replaces a function-component vnode by what the function renders; true when it did.
bool resolve_function_component(context& c, hvalue& vnode, html::element* host);
// The kids argument of a component: the vnode's kids, flattened only when they hold arrays or
// fragments.
hvalue flatten_component_kids(context& c, JSValueConst vnode);
// The component's id, class, name, type, key and var onto the props of its rendered root.
void transfer_component_props(context& c, JSValueConst rendered, JSValueConst component);

// The most items one array of kids may hold.
constexpr int64_t max_kid_count = int64_t(1) << 20;

// Calls f(item) for each item of a script array (dense or not, a proxy included); throws
// exec_exception with the error pending when a read fails, om::range_error "too many kids" for
// an array longer than max_kid_count.
template <class F>
void for_each_item(JSContext* ctx, JSValueConst array, F&& f) {
  JSValue* items;
  uint32_t count;
  int64_t length = 0;
  if (JS_GetDenseArray(array, &items, &count))
    length = count;
  else if (JS_GetLength64(ctx, array, &length))
    throw exec_exception();
  if (length > max_kid_count) throw om::range_error("too many kids");
  for (int64_t i = 0; i < length; ++i) {
    // A callback may change the array: a dense one is read in place again at each step.
    if (JS_GetDenseArray(array, &items, &count)) {
      if (uint32_t(i) >= count) return;
      f(hvalue(items[i]));
      continue;
    }
    hvalue item = hvalue::adopt(JS_GetPropertyUint32(ctx, array, uint32_t(i)));
    if (JS_IsException(item.get())) throw exec_exception();
    f(item);
  }
}

}  // namespace qjs
