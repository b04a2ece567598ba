// Virtual nodes: the [tag, props, kids] arrays that JSX elements evaluate to, told from
// ordinary arrays by a mark the engine keeps out of script's reach; the operations every reactor
// part reads them with, and the script functions of the Reactor object that expose them.
#pragma once

#include <cstdint>

#include "quickjs.h"
#include "tool/text/string.h"
#include "xdomjs/runtime/hvalue.h"

namespace qjs {

constexpr uint16_t vnode_mark = JS_VNODE_MARK;

// A dense, marked array of exactly three items whose props are null or an object and whose kids
// are null or an array (an array proxy counts).
bool is_vnode(JSContext* ctx, JSValueConst v);
// A new marked array of the values; the JSX function's body.
JSValue make_vnode(JSContext* ctx, int count, JSValueConst* values);
// ["fragment", null, kids]
JSValue make_fragment_vnode(JSContext* ctx, JSValueConst kids);

// Items of a vnode; undefined for a missing item.
hvalue vnode_tag(JSValueConst vnode);
// Item 1 when it is an object, item 2 when it is an array; empty otherwise.
hvalue vnode_props(JSContext* ctx, JSValueConst vnode);
hvalue vnode_kids(JSContext* ctx, JSValueConst vnode);
// The tag as text (a function gives its source); empty for a value that is not a dense array.
tool::string vnode_tag_text(JSContext* ctx, JSValueConst vnode);
// True when the tag text is "fragment" or empty.
bool vnode_is_fragment(JSContext* ctx, JSValueConst vnode);
// The identity text by which old and new trees are matched: props id, key, value (for OPTION
// and BUTTON only) or name, the first that is defined and not empty; empty for a value that is
// not a vnode or has no props object.
tool::ustring vnode_key(JSContext* ctx, JSValueConst v);
// The same order over a props object; value counts only when by_value is set.
tool::ustring props_key(JSContext* ctx, JSValueConst props, bool by_value);
// An array copied item by item, an object copied by its own enumerable properties; any other
// value as it is. The exception marker when a read fails.
JSValue shallow_clone(JSContext* ctx, JSValueConst v);

// isNode, tagOf, propsOf, kidsOf and cloneOf on the object.
void add_vnode_functions(JSContext* ctx, JSValueConst reactor);

}  // namespace qjs
