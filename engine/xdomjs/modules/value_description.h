// Descriptions of script values for an inspector: plain data naming a value's kind, with a
// caption, a member count and a reference key through which its members are asked for later.
// Numbers, booleans, null, undefined, strings and big numbers describe themselves.
#pragma once

#include "quickjs.h"
#include "xdomjs/runtime/reference_registry.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {

// An array's elements are described up to this many; longer arrays are walked by reference.
constexpr int64_t max_described_elements = 10000;

// The description of v; deep mode lists an array's elements or an object's for-in properties,
// each described without depth. Throws exec_exception when reading a member threw.
JSValue describe_value(JSContext* ctx, reference_registry& refs, JSValueConst v, bool deep);
// What a listed value holds: an array of its elements' descriptions for an array, an object of
// its for-in properties' descriptions for an object, undefined for anything else.
JSValue describe_members(JSContext* ctx, reference_registry& refs, JSValueConst v);

// A console call's arguments as text runs and descriptions (console_items.cpp). Throws
// om::type_error "int expected" or "number expected" for a conversion its argument fails.
JSValue format_console_items(JSContext* ctx, reference_registry& refs, js_args args);

}  // namespace qjs
