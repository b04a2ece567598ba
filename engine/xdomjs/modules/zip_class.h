// The script classes "Zip" and "ZipItem" (as Zip.Item): zip archives opened from files or
// bytes, their items by path, index or iteration, archives mounted into a document's or a
// view's URL space, and archives written from an entry source function.
#pragma once

#include "quickjs.h"
#include "tool/codecs/cabinet.h"

namespace qjs {

// Registers both classes in the context (their ids once per process) and defines the global
// "Zip" with "Item" and its static functions.
void register_zip(JSContext* ctx);

// A new Zip object holding a reference to the archive.
JSValue wrap_zip(JSContext* ctx, tool::cabinet* archive);

// The statics: zip_opening.cpp and zip_writing.cpp.
JSValue zip_open_file(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue zip_open_data(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue zip_to_data(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue zip_to_file(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);

}  // namespace qjs
