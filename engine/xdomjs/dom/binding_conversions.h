// The small conversions many bindings share: arrays of numbers both ways, the point that a
// script value stands for and whether a value can be a listener. The option readers and native calls of the bindings are members of
// xcontext (binding_conversions.cpp).
#pragma once

#include "gool/geom.h"
#include "html/dom/element.h"
#include "quickjs.h"
#include "tool/containers/array.h"

namespace qjs {

// What xcontext::collect_nodes fills: the element the nodes are for, and the nodes.
struct node_collector {
  html::element* parent = nullptr;
  html::node_list nodes;
};

// ToNumber and ToInt32; om::type_error "number expected" or "int expected" when they throw.
double js_to_number(JSContext* ctx, JSValueConst v);
int32_t js_to_int(JSContext* ctx, JSValueConst v);
// The numbers of a script array, narrowed to floats; om::type_error "Array expected" for other
// values, "int expected" for a length and "number expected" for an item that does not convert.
tool::array<float> js_to_float_array(JSContext* ctx, JSValueConst v);
JSValue float_array_to_js(JSContext* ctx, tool::slice<float> items);
// A Point or Size object's two numbers, a number for both, or an array of exactly two numbers,
// in that order; om::type_error "number expected" for a number or an item that does not
// convert, "Cannot coerce the value to point" for everything else.
gool::pointf js_to_point(JSContext* ctx, JSValueConst v);
// What a listener may be: a function, or an object with a "handleEvent" member.
bool is_event_handler(JSContext* ctx, JSValueConst v);

}  // namespace qjs
