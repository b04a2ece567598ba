// A remote document reads the clipboard only while the user acts on it, as pasting does:
// otherwise its script could take whatever the user copied elsewhere. Without that it sees an
// empty clipboard.
#include "xdomjs/modules/clipboard_object.h"

#include <iterator>

#include "html/dom/document.h"
#include "html/view/clipboard.h"
#include "xdomjs/modules/clipboard_conversions.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace clipboard_members {
namespace clip = html::clipboard;
namespace {

// Gives scripts calls to read, write and query the clipboard, gathered on one global object. The
// reading calls depend on this check of the context's view and document: read and has go through
// readable_data, which puts a new empty set in place of a refused one, while read_text asks
// directly. The writing calls skip the check; they build a set with clipboard_data_from_object and
// pass it to write_data.
bool may_read(JSContext* ctx) {
  xcontext x(ctx);
  return clip::may_read(x.get_view(), x.get_document());
}

clip::data_handle readable_data(JSContext* ctx) { return may_read(ctx) ? clip::get_data() : clip::data_handle(new clip::data()); }

JSValue read(JSContext* ctx, JSValueConst, int, JSValueConst*) { return clipboard_data_to_object(ctx, *readable_data(ctx)); }

// A refused read and a clipboard without text both answer undefined, so a script cannot tell one
// from the other.
JSValue read_text(JSContext* ctx, JSValueConst, int, JSValueConst*) {
  tool::ustring text;
  if (!may_read(ctx) || !clip::get_text(text)) return JS_UNDEFINED;
  return wstring_to_js(ctx, text.to_slice());
}

JSValue write(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  clip::write_data(*clipboard_data_from_object(ctx, xcontext(ctx).get_view(), arg_at(argc, argv, 0)));
  return JS_TRUE;
}

JSValue write_text(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  // Undefined yields a set with no items that still carries the document's origin, which a set
  // made directly would lack.
  clip::data_handle d = clipboard_data_from_object(ctx, xcontext(ctx).get_view(), JS_UNDEFINED);
  d->add_item(new clip::text_item(argc > 0 ? js_to_wstring(ctx, argv[0]) : tool::ustring()));
  clip::write_data(*d);
  return JS_TRUE;
}

JSValue has(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::string name = argc > 0 ? js_to_string(ctx, argv[0]) : tool::string();
  clip::data_handle d = readable_data(ctx);
  for (const tool::handle<clip::item>& i : d->items)
    if (i->type_name() == name.to_slice()) return JS_TRUE;
  return JS_FALSE;
}

const JSCFunctionListEntry clipboard_entries[] = {
    entry::method("read", 0, guarded<read>),
    entry::method("readText", 0, guarded<read_text>),
    entry::method("write", 1, guarded<write>),
    entry::method("writeText", 1, guarded<write_text>),
    entry::method("has", 1, guarded<has>),
};

}  // namespace
}  // namespace clipboard_members

void register_clipboard(JSContext* ctx) {
  JSValue clipboard = JS_NewObject(ctx);
  if (JS_IsException(clipboard)) return;
  using clipboard_members::clipboard_entries;
  JS_SetPropertyFunctionList(ctx, clipboard, clipboard_entries, int(std::size(clipboard_entries)));
  hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
  // The define call takes over the reference to the object, so it is not freed here. The property
  // can be deleted or redefined, but plain assignment does not replace it.
  JS_DefinePropertyValueStr(ctx, global.get(), "Clipboard", clipboard, JS_PROP_CONFIGURABLE);
}

}  // namespace qjs
