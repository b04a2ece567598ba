// Virtual nodes. Items are read in place from the array's dense storage, which a vnode always
// has; the mark is set only by the JSX function and by native code that makes vnodes.
#include "xdomjs/runtime/vnode.h"

#include <cstring>
#include <iterator>

#include "html/markup/tags.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/own_properties.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs {
namespace {

// The dense items of an array, or none.
bool dense_items(JSValueConst v, JSValue*& items, uint32_t& count) {
  // The pointer leads into the array's own storage, so it stays good only while the array lives
  // and is not resized. Items and count may be read only after a true result.
  return JS_GetDenseArray(v, &items, &count) != 0;
}

// True for arrays and array proxies; a revoked proxy counts as none.
bool is_array(JSContext* ctx, JSValueConst v) {
  int r = JS_IsArray(ctx, v);
  // JS_IsArray fails on a revoked proxy with a pending exception. It is taken out and freed here,
  // or it would stay pending behind a plain false.
  if (r < 0) JS_FreeValue(ctx, JS_GetException(ctx));
  return r > 0;
}

// The result is borrowed from the array and carries no reference of its own; vnode_tag,
// vnode_props and vnode_kids wrap it in an hvalue before they return it.
JSValueConst item_of(JSValueConst vnode, uint32_t i) {
  JSValue* items;
  uint32_t count;
  return dense_items(vnode, items, count) && i < count ? items[i] : JS_UNDEFINED;
}

// The property's text when it is defined and its text is not empty.
bool defined_text(JSContext* ctx, JSValueConst props, binding_atom name, tool::ustring& out) {
  hvalue v = hvalue::adopt(JS_GetProperty(ctx, props, runtime::current().atoms[name]));
  if (JS_IsException(v.get())) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    return false;
  }
  // Only undefined counts as missing. A 0 converts to "0", which is not empty, so it can serve as
  // a key. A property whose read throws was passed over above and its exception dropped.
  if (JS_IsUndefined(v.get())) return false;
  out = js_to_wstring(ctx, v.get());
  return out.length() != 0;
}

bool keyed_by_value(JSContext* ctx, JSValueConst vnode) {
  int32_t id = html::intern_tag_name(vnode_tag_text(ctx, vnode).to_slice(), false);
  return id == html::tag::id_option || id == html::tag::id_button;
}

// The result is borrowed from the arguments. Because of the throw, the functions that call this
// are registered through guarded; is_node tests its argument itself and is registered plainly.
JSValueConst vnode_arg(JSContext* ctx, int argc, JSValueConst* argv) {
  JSValueConst v = arg_at(argc, argv, 0);
  if (!is_vnode(ctx, v)) throw om::type_error("not VNode");
  return v;
}

JSValue is_node(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return JS_NewBool(ctx, is_vnode(ctx, arg_at(argc, argv, 0)));
}

JSValue tag_of(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return vnode_tag(vnode_arg(ctx, argc, argv)).dup(ctx);
}

JSValue props_of(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return vnode_props(ctx, vnode_arg(ctx, argc, argv)).dup(ctx);
}

JSValue kids_of(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return vnode_kids(ctx, vnode_arg(ctx, argc, argv)).dup(ctx);
}

bool is_named(JSContext* ctx, JSAtom atom, const char* name) {
  const char* text = JS_AtomToCString(ctx, atom);
  bool same = text && strcmp(text, name) == 0;
  JS_FreeCString(ctx, text);
  return same;
}

// The overrides assigned onto a copy of the props; "key" is never copied, so a clone keeps the
// identity of what it copies.
hvalue overridden_props(JSContext* ctx, const hvalue& props, JSValueConst overrides) {
  // The overrides land on a new object, so the props of the vnode being cloned stay as they are.
  hvalue copy = hvalue::adopt(props.is_object() ? shallow_clone(ctx, props.get()) : JS_NewObject(ctx));
  if (JS_IsException(copy.get())) throw exec_exception();
  bool ok = for_each_own_property(ctx, overrides, [&](JSAtom name, JSValue v) {
    // The callback owns v. JS_SetProperty consumes it, also on failure, so only the skipped "key"
    // has to be freed by hand.
    if (!is_named(ctx, name, "key")) return JS_SetProperty(ctx, copy.get(), name, v) >= 0;
    JS_FreeValue(ctx, v);
    return true;
  });
  if (!ok) throw exec_exception();
  return copy;
}

// A missing argument keeps what the vnode has: the vnode ["p", {id: "a"}, null] with overrides
// {title: "t"} gives ["p", {id: "a", title: "t"}, null]. Kids that are not an array, null
// included, leave the old kids in place, while an empty array replaces them. Without overrides an
// existing props object is shared with the original, not copied.
JSValue clone_of(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  JSValueConst vnode = vnode_arg(ctx, argc, argv);
  hvalue props = vnode_props(ctx, vnode);
  JSValueConst new_kids = arg_at(argc, argv, 2);
  hvalue kids = is_array(ctx, new_kids) ? hvalue(new_kids) : vnode_kids(ctx, vnode);
  JSValueConst overrides = arg_at(argc, argv, 1);
  if (JS_IsObject(overrides))
    props = overridden_props(ctx, props, overrides);
  else if (!props.is_object())
    props = hvalue::adopt(JS_NewObject(ctx));
  JSValueConst items[] = {vnode_tag(vnode).get(), props.get(), kids.is_empty() ? JS_NULL : kids.get()};
  return make_vnode(ctx, 3, const_cast<JSValue*>(items));
}

// QuickJS may create the functions of such a list on first access, from pointers to these entries,
// so the table needs static lifetime.
const JSCFunctionListEntry vnode_functions[] = {
    entry::method("isNode", 1, is_node),
    entry::method("tagOf", 1, guarded<tag_of>),
    entry::method("kidsOf", 1, guarded<kids_of>),
    entry::method("propsOf", 1, guarded<props_of>),
    entry::method("cloneOf", 3, guarded<clone_of>),
};

}  // namespace

bool is_vnode(JSContext* ctx, JSValueConst v) {
  JSValue* items;
  uint32_t count;
  // The mark alone is not enough: make_vnode marks an array of whatever count it is given, and
  // script can assign other items later. The shape is therefore tested on each call.
  if (JS_GetArrayMark(v) != vnode_mark || !dense_items(v, items, count) || count != 3) return false;
  JSValueConst props = items[1], kids = items[2];
  return (JS_IsNull(props) || JS_IsObject(props)) && (JS_IsNull(kids) || is_array(ctx, kids));
}

JSValue make_vnode(JSContext* ctx, int count, JSValueConst* values) {
  JSValue arr = JS_NewArray(ctx);
  for (int i = 0; i < count && !JS_IsException(arr); ++i) {
    // The call consumes the reference it gets, hence the duplicate: the caller keeps its own
    // values. Filling from index 0 upwards keeps the storage dense, which is_vnode requires.
    if (JS_SetPropertyUint32(ctx, arr, uint32_t(i), JS_DupValue(ctx, values[i])) < 0) {
      JS_FreeValue(ctx, arr);
      arr = JS_EXCEPTION;
    }
  }
  if (!JS_IsException(arr)) JS_SetArrayMark(arr, vnode_mark);
  return arr;
}

JSValue make_fragment_vnode(JSContext* ctx, JSValueConst kids) {
  hvalue tag = hvalue::adopt(JS_NewString(ctx, "fragment"));
  JSValueConst items[] = {tag.get(), JS_NULL, kids};
  return make_vnode(ctx, 3, const_cast<JSValue*>(items));
}

hvalue vnode_tag(JSValueConst vnode) { return hvalue(item_of(vnode, 0)); }

hvalue vnode_props(JSContext*, JSValueConst vnode) {
  JSValueConst props = item_of(vnode, 1);
  return JS_IsObject(props) ? hvalue(props) : hvalue();
}

hvalue vnode_kids(JSContext* ctx, JSValueConst vnode) {
  JSValueConst kids = item_of(vnode, 2);
  return is_array(ctx, kids) ? hvalue(kids) : hvalue();
}

tool::string vnode_tag_text(JSContext* ctx, JSValueConst vnode) {
  JSValue* items;
  uint32_t count;
  if (!dense_items(vnode, items, count) || count == 0) return tool::string();
  return js_to_string(ctx, items[0]);
}

// A function's text is its source, never empty: components are told from fragments without it.
bool vnode_is_fragment(JSContext* ctx, JSValueConst vnode) {
  JSValue* items;
  uint32_t count;
  if (!dense_items(vnode, items, count) || count == 0) return true;
  JSValueConst tag = items[0];
  if (JS_IsFunction(ctx, tag)) return false;
  js_utf8 text(ctx, tag);
  return text.get().length == 0 || text.get() == tool::chars("fragment");
}

tool::ustring vnode_key(JSContext* ctx, JSValueConst v) {
  if (!is_vnode(ctx, v)) return tool::ustring();
  hvalue props = vnode_props(ctx, v);
  return props.is_object() ? props_key(ctx, props.get(), keyed_by_value(ctx, v)) : tool::ustring();
}

// An earlier name wins and an empty text passes on to the next: {id: "a", key: "b"} gives "a", and
// {value: "1", name: "n"} gives "1" when by_value is set, "n" otherwise.
tool::ustring props_key(JSContext* ctx, JSValueConst props, bool by_value) {
  tool::ustring key;
  if (defined_text(ctx, props, atom_id, key) || defined_text(ctx, props, atom_key, key)) return key;
  if (by_value && defined_text(ctx, props, atom_value, key)) return key;
  if (defined_text(ctx, props, atom_name, key)) return key;
  return tool::ustring();
}

JSValue shallow_clone(JSContext* ctx, JSValueConst v) {
  if (!JS_IsObject(v)) return JS_DupValue(ctx, v);
  if (is_array(ctx, v)) {
    int64_t length = 0;
    if (JS_GetLength64(ctx, v, &length)) return JS_EXCEPTION;
    JSValue copy = JS_NewArray(ctx);
    // Items are read as properties, not from dense storage, since v may be a proxy or have holes;
    // a hole becomes undefined. The copy is not marked, so the clone of a vnode is an ordinary
    // array.
    for (uint32_t i = 0; i < length && !JS_IsException(copy); ++i) {
      JSValue item = JS_GetPropertyUint32(ctx, v, i);
      if (JS_IsException(item) || JS_SetPropertyUint32(ctx, copy, i, item) < 0) {
        JS_FreeValue(ctx, copy);
        copy = JS_EXCEPTION;
      }
    }
    return copy;
  }
  JSValue copy = JS_NewObject(ctx);
  if (JS_IsException(copy)) return copy;
  bool ok = for_each_own_property(ctx, v, [&](JSAtom name, JSValue item) {
    // Defining instead of setting makes an own property even of a name such as "__proto__",
    // without running a setter.
    return JS_DefinePropertyValue(ctx, copy, name, item, JS_PROP_C_W_E | JS_PROP_THROW) >= 0;
  });
  if (ok) return copy;
  JS_FreeValue(ctx, copy);
  return JS_EXCEPTION;
}

void add_vnode_functions(JSContext* ctx, JSValueConst reactor) {
  JS_SetPropertyFunctionList(ctx, reactor, vnode_functions, int(std::size(vnode_functions)));
}

}  // namespace qjs
