// The functions of the path module "@path" (the table is in path_module.cpp).
#pragma once

#include "quickjs.h"

namespace qjs::path {

using function = JSValue(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);

// path_names.cpp: the parts of a path's text.
function basename, dirname, extname;
// path_parse.cpp: a path's parts as an object, and a path made from such an object.
function parse, format;
// path_joins.cpp: absolute or not, joined, normalised and relative paths.
function is_absolute, join, normalize, relative;

}  // namespace qjs::path
