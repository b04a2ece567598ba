#include "xdomjs/modules/clipboard_conversions.h"

#include "html/dom/document.h"
#include "html/layout/range_markup.h"
#include "html/markup/ostream.h"
#include "html/view/clipboard_html_format.h"
#include "html/view/view.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/own_properties.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"
#include "xdomjs/values/image_object.h"

namespace qjs {
namespace clip = html::clipboard;

namespace {

// Takes over the value, which the engine consumes when setting the property. An exception value is
// turned into a throw here, so converters can return a failed result without testing it.
void set_item_prop(JSContext* ctx, JSValueConst obj, const char* name, JSValue value) {
  if (JS_IsException(value)) throw exec_exception();
  JS_SetPropertyStr(ctx, obj, name, value);
}

JSValue link_to_js(JSContext* ctx, const clip::link_item& link) {
  JSValue obj = JS_NewObjectProto(ctx, JS_NULL);
  set_item_prop(ctx, obj, "caption", wstring_to_js(ctx, link.caption.to_slice()));
  set_item_prop(ctx, obj, "url", wstring_to_js(ctx, link.url.to_slice()));
  return obj;
}

JSValue json_to_js(JSContext* ctx, const clip::json_item& json) {
  // The engine's parser expects a zero byte after the text, and an empty slice may have no
  // storage, so it is given this byte with length 0. Empty text is not valid JSON, so the result
  // is then an exception, which set_item_prop throws.
  static const char empty_text = 0;
  tool::bytes text = json.json.to_slice();
  return JS_ParseJSON(ctx, text.length ? reinterpret_cast<const char*>(text.start) : &empty_text, text.length, "<fromJSON>");
}

JSValue files_to_js(JSContext* ctx, const clip::file_item& files) {
  JSValue array = JS_NewArray(ctx);
  for (uint32_t i = 0; i < files.paths.length(); ++i)
    JS_SetPropertyUint32(ctx, array, i, wstring_to_js(ctx, files.paths[i].to_slice()));
  return array;
}

JSValue clipboard_item_to_js(JSContext* ctx, const clip::item& i) {
  // The kind decides which derived item the reference is cast to, so each case must match its item
  // type. A kind not listed gives undefined, which clipboard_data_to_object leaves out of its
  // result.
  switch (i.kind) {
    case clip::kind_text: return wstring_to_js(ctx, static_cast<const clip::text_item&>(i).text.to_slice());
    case clip::kind_html: {
      const tool::string& html = static_cast<const clip::html_item&>(i).html;
      return JS_NewStringLen(ctx, html.c_str(), html.length());
    }
    case clip::kind_link: return link_to_js(ctx, static_cast<const clip::link_item&>(i));
    case clip::kind_json: return json_to_js(ctx, static_cast<const clip::json_item&>(i));
    case clip::kind_file: return files_to_js(ctx, static_cast<const clip::file_item&>(i));
    case clip::kind_image: return xcontext(ctx).wrap_image(static_cast<const clip::image_item&>(i).bitmap.ptr());
    default: return JS_UNDEFINED;
  }
}

// The base URL of the context's document, else of the view's.
const html::document* source_document(JSContext* ctx, html::view* v) {
  if (html::document* d = xcontext(ctx).get_document()) return d;
  return v ? v->get_document() : nullptr;
}

tool::string base_url_of(const html::document* d) { return d ? d->get_base_url().compose() : tool::string(); }

// Wraps the markup as CF_HTML with its source URL and builds the item by reading that back, so the
// item comes from the full clipboard form rather than from the bare markup.
tool::handle<clip::item> html_from_markup(tool::bytes markup, const tool::string& source_url) {
  tool::array<uint8_t> cf_html;
  clip::make_cf_html(markup, source_url.to_slice(), cf_html);
  return clip::html_item::from_cf_html(cf_html.to_slice()).ptr();
}

tool::handle<clip::item> html_from_js(JSContext* ctx, html::view* v, JSValueConst value) {
  // Anything but an object is converted to a string and taken as markup, with the calling
  // context's base URL. An object must be an element, and then the URL comes from the element's
  // own document.
  if (!JS_IsObject(value)) {
    tool::string markup = js_to_string(ctx, value);
    return html_from_markup(tool::bytes(reinterpret_cast<const uint8_t*>(markup.c_str()), markup.length()),
                            base_url_of(source_document(ctx, v)));
  }
  html::element* e = unwrap_element(ctx, value);
  if (!e) throw om::type_error("Element expected");
  html::document* d = e->get_owner_document();
  html::ostream_8 markup;
  // Both ends of the range are positions in the element's parent, so the markup covers the element
  // itself and not just its content.
  html::range_to_html(markup, e->get_position_in_parent(false), e->get_position_in_parent(true), d);
  return html_from_markup(markup.buffer.to_slice(), base_url_of(d));
}

tool::handle<clip::item> link_from_js(JSContext* ctx, JSValueConst value) {
  // A bare string is the URL of a link with an empty caption. Other values that are not objects
  // make no link.
  if (JS_IsString(value)) return new clip::link_item(tool::ustring(), js_to_wstring(ctx, value));
  if (!JS_IsObject(value)) return nullptr;
  hvalue caption = hvalue::adopt(JS_GetPropertyStr(ctx, value, "caption"));
  hvalue url = hvalue::adopt(JS_GetPropertyStr(ctx, value, "url"));
  return new clip::link_item(js_to_wstring(ctx, caption.get()), js_to_wstring(ctx, url.get()));
}

tool::handle<clip::item> files_from_js(JSContext* ctx, JSValueConst value) {
  tool::array<tool::ustring> paths;
  // JS_IsArray can also return a negative number for an error, hence the comparison with zero. A
  // single string becomes a list of one path; an empty array or a value of another type makes no
  // item.
  if (JS_IsArray(ctx, value) > 0) paths = xcontext(ctx).js_array_to_wstrings(value);
  else if (JS_IsString(value)) paths.push(js_to_wstring(ctx, value));
  return paths.is_empty() ? nullptr : new clip::file_item(std::move(paths));
}

tool::handle<clip::item> json_from_js(JSContext* ctx, JSValueConst value) {
  hvalue text = hvalue::adopt(JS_JSONStringify(ctx, value, JS_UNDEFINED, JS_UNDEFINED));
  // A value that cannot be serialized, such as one containing itself, ends here with the engine's
  // error still pending.
  if (JS_IsException(text.get())) throw exec_exception();
  tool::string json = js_to_string(ctx, text.get());
  return new clip::json_item(tool::bytes(reinterpret_cast<const uint8_t*>(json.c_str()), json.length()));
}

tool::handle<clip::item> image_from_js(JSValueConst value) {
  tool::handle<gool::bitmap> bitmap = bitmap_of_image(value);
  return bitmap ? new clip::image_item(bitmap) : nullptr;
}

tool::handle<clip::item> clipboard_item_from_js(JSContext* ctx, html::view* v, tool::chars key, JSValueConst value) {
  if (key == tool::chars("text")) return new clip::text_item(js_to_wstring(ctx, value));
  if (key == tool::chars("html")) return html_from_js(ctx, v, value);
  if (key == tool::chars("link")) return link_from_js(ctx, value);
  if (key == tool::chars("file")) return files_from_js(ctx, value);
  if (key == tool::chars("json")) return json_from_js(ctx, value);
  if (key == tool::chars("image")) return image_from_js(value);
  return nullptr;
}

}  // namespace

JSValue clipboard_data_to_object(JSContext* ctx, const clip::data& d) {
  // The object has no prototype, so looking up a type that the clipboard lacks gives undefined
  // rather than an inherited member. The local handle frees it if a conversion throws halfway.
  hvalue obj = hvalue::adopt(JS_NewObjectProto(ctx, JS_NULL));
  for (const tool::handle<clip::item>& i : d.items) {
    JSValue value = clipboard_item_to_js(ctx, *i);
    if (JS_IsUndefined(value)) continue;
    set_item_prop(ctx, obj.get(), i->type_name().start, value);
  }
  return obj.dup(ctx);
}

clip::data_handle clipboard_data_from_object(JSContext* ctx, html::view* v, JSValueConst value) {
  clip::data_handle d = new clip::data();
  // The origin is recorded before the value is examined, so a value that is not an object still
  // gives data with an origin, only without items.
  if (const html::document* doc = source_document(ctx, v)) d->origin = doc->get_url();
  if (!JS_IsObject(value)) return d;
  bool read = for_each_own_property(ctx, value, [&](JSAtom atom, JSValue item_value) {
    // Adopted first, so the property's value is freed on each way out, including the early return
    // for a key that cannot be converted.
    hvalue held = hvalue::adopt(item_value);
    const char* key = JS_AtomToCString(ctx, atom);
    if (!key) return false;
    // The key is copied so that the engine's string can be released before the conversion, which
    // may throw.
    tool::string name(key);
    JS_FreeCString(ctx, key);
    d->add_item(clipboard_item_from_js(ctx, v, name.to_slice(), held.get()).ptr());
    return true;
  });
  if (!read) throw exec_exception();
  return d;
}

}  // namespace qjs
