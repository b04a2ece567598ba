// The members of Style objects: computed values read by property name, the runtime style
// written through CSS text, the element's CSS variables and its cursor. "No value" is
// undefined to scripts.
#include "gool/bitmap.h"
#include "gool/color.h"
#include "gool/cursor.h"
#include "html/css/css_value_text.h"
#include "html/css/element_context.h"
#include "html/css/length.h"
#include "html/css/pixels.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "html/markup/css_property_names.h"
#include "html/style/style.h"
#include "html/style/style_prop_list.h"
#include "html/style/style_property.h"
#include "html/view/view.h"
#include "tool/containers/array.h"
#include "tool/text/text_ops.h"
#include "xdomjs/dom/element_style.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/own_properties.h"
#include "xdomjs/runtime/reactor.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"
#include "xdomjs/values/image_object.h"
#include "xdomjs/values/value_classes.h"

namespace qjs {
namespace {

// A property argument by its exact CSS name (absent: the empty string); -1 for none.
int32_t exact_property_arg(JSContext* ctx, int argc, JSValueConst* argv, tool::string& name) {
  // An undefined argument is caught before the conversion, which would otherwise turn it into the
  // text "undefined". The name is handed back as well as the id, because setProperty and imageOf
  // need the text itself.
  name = JS_IsUndefined(arg_at(argc, argv, 0)) ? tool::string() : js_to_string(ctx, argv[0]);
  return name.is_empty() ? -1 : html::css_property_id_scan(name.c_str());
}

tool::value computed_value(JSContext* ctx, html::element* e, int32_t id) {
  // The id must already be known to be non-negative: -1 would turn into 4294967295 in the cast.
  // Callers therefore test it first.
  return html::get_style_property(current_style_of(ctx, e), uint32_t(id));
}

JSValue wide_text_to_js(JSContext* ctx, const tool::value& v) {
  // A property without a value becomes the empty string, so callers of this helper give scripts
  // text and not undefined.
  tool::ustring text = v.is_undefined() ? tool::ustring() : v.to_string();
  return wstring_to_js(ctx, text.to_slice());
}

JSValue style_get_property_value(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::string name;
  int32_t id = exact_property_arg(ctx, argc, argv, name);
  // The element is fetched before the id is tested, so a Style object without an element throws
  // even when the name is unknown.
  html::element* e = style_element(self);
  if (id < 0) return JS_NewString(ctx, "");
  return wide_text_to_js(ctx, computed_value(ctx, e, id));
}

JSValue set_property(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  // Any truthy third argument makes the declaration important, so "important" does, and an empty
  // string or a missing argument does not.
  bool important = JS_ToBool(ctx, arg_at(argc, argv, 2)) > 0;
  tool::ustring text = JS_IsUndefined(arg_at(argc, argv, 1)) ? tool::ustring() : js_to_wstring(ctx, argv[1]);
  tool::string name;
  int32_t id = exact_property_arg(ctx, argc, argv, name);
  html::element_handle e(style_element(self));
  if (id < 0) return JS_FALSE;
  // The item refers to name and text through slices, so both locals have to live until
  // set_style_texts returns.
  html::element::style_text item{uint32_t(id), name.to_slice(), text.to_slice()};
  e->set_style_texts(xcontext(ctx).get_view(), {&item, 1}, important);
  return JS_TRUE;
}

JSValue set_properties(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  JSValueConst properties = arg_at(argc, argv, 0);
  // This goes through unwrap_element and tests the result, where the other members use
  // style_element and its exception. With no element or no context nothing is applied, and the
  // answer is still true.
  html::element_handle e(unwrap_element(ctx, self));
  context* c = context::of(ctx);
  if (e && c) apply_style_object(*c, e.ptr(), properties);
  return JS_TRUE;
}

JSValue remove_properties(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  html::element_handle e(style_element(self));
  // Drops the runtime style as a whole, in contrast to removeProperty, which clears a single id.
  e->drop_runtime_style(xcontext(ctx).get_view());
  return JS_TRUE;
}

JSValue remove_property(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::string name;
  int32_t id = exact_property_arg(ctx, argc, argv, name);
  html::element_handle e(style_element(self));
  // Runs before the value is read and before the id is tested, so it happens for an unknown name
  // too.
  e->parse_style_attribute();
  if (id < 0) return JS_NewString(ctx, "");
  // The value has to be taken before the property is cleared, since it is what the call returns.
  // It is the computed value, so it may come from a style sheet and not from the runtime style.
  tool::value before = computed_value(ctx, e.ptr(), id);
  if (before.is_undefined()) return JS_NewString(ctx, "");
  // Clearing needs a view and a connected element. Otherwise the property stays, and the value
  // read above is returned all the same.
  if (html::view* v = xcontext(ctx).get_view(); v && e->is_connected()) e->clear_style_property(v, uint32_t(id));
  return wide_text_to_js(ctx, before);
}

// The computed value of the property the argument names exactly; false for no property.
bool computed_arg(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv, html::element*& e, tool::value& v) {
  tool::string name;
  int32_t id = exact_property_arg(ctx, argc, argv, name);
  // The element is set even when the result is false, while v is filled in only on true.
  e = style_element(self);
  if (id < 0) return false;
  v = computed_value(ctx, e, id);
  return true;
}

JSValue style_color_of(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  html::element* e;
  tool::value v;
  if (!computed_arg(ctx, self, argc, argv, e, v)) return JS_UNDEFINED;
  // A computed colour can still be a function. It is evaluated against the element first, because
  // the type test below accepts nothing but a finished colour.
  if (v.is_function()) {
    html::element_context ec(xcontext(ctx).get_view(), e);
    v = html::eval_color_function(ec, v);
  }
  if (v.type() != tool::value::t_color) return JS_UNDEFINED;
  gool::color_ref c = v.bits();
  // A reference that is not packed is resolved to a concrete colour first, so the script's colour
  // object receives the packed form in both cases.
  uint32_t packed = gool::is_packed(c) ? uint32_t(c) : gool::packed_from_argb(gool::resolve_color(c));
  return new_color_object(ctx, packed);
}

JSValue pixels_of(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  html::element* e;
  tool::value v;
  if (!computed_arg(ctx, self, argc, argv, e, v)) return JS_UNDEFINED;
  // Only lengths and length functions go on. A keyword such as "auto" or a plain number gives
  // undefined instead of a made-up size.
  if (v.type() != tool::value::t_length && !html::is_length_function_value(v)) return JS_UNDEFINED;
  html::view* view = xcontext(ctx).get_view();
  html::pixels converter(view, e);
  if (!converter.value.from_value(v, 0)) return JS_UNDEFINED;
  // The length is resolved to device pixels along the horizontal axis, whatever property was
  // named, and then converted to DIPs. At 192 dpi, 20 device pixels come out as 10.
  return number_to_js(double(converter.provider().pixels_to_dips_f({converter.width(), 0}).x));
}

JSValue style_image_of(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::string name;
  // Only the name is needed here, so the returned id is dropped. A name other than the three below
  // leaves the handle empty and gives null.
  exact_property_arg(ctx, argc, argv, name);
  html::element* e = style_element(self);
  html::view* v = xcontext(ctx).get_view();
  tool::handle<gool::image> img;
  if (name == tool::chars("background-image")) img = e->background_image(v);
  else if (name == tool::chars("foreground-image")) img = e->foreground_image(v);
  else if (name == tool::chars("list-style-image")) img = current_style_of(ctx, e).list_style_image.get_image();
  return img ? new_image_object(ctx, img.ptr(), tool::string()) : JS_NULL;
}

// A variable's value from script: CSS text parsed when it parses, anything else as it is.
tool::value variable_value(JSContext* ctx, html::element* e, JSValueConst v) {
  if (JS_IsString(v)) {
    tool::ustring text = js_to_wstring(ctx, v);
    html::element_context ec(xcontext(ctx).get_view(), e);
    tool::value parsed;
    // Text that does not parse falls through and is stored as an ordinary string, so this function
    // reports no error for it.
    if (html::parse_css_value(ec, text.to_slice(), parsed)) return parsed;
  }
  return js_to_value(ctx, v);
}

void set_variables(JSContext* ctx, html::element* e, JSValueConst object) {
  tool::value map = tool::value::make_map();
  // The whole map is collected before the element is touched. When the enumeration fails, for
  // instance because a getter threw, the exception leaves from here and none of the variables is
  // set.
  if (!for_each_own_property(ctx, object, [&](JSAtom key, JSValue v) {
        // The callback owns the value it is given, so it is adopted first and released even if a
        // conversion below throws.
        hvalue value = hvalue::adopt(v);
        hvalue name = hvalue::adopt(JS_AtomToString(ctx, key));
        map.set_map_item(tool::value::make_string(js_to_wstring(ctx, name.get()).to_slice()), variable_value(ctx, e, value.get()));
        return true;
      }))
    throw exec_exception();
  e->set_css_variables(xcontext(ctx).get_view(), map);
}

JSValue evaluated_to_js(JSContext* ctx, html::element* e, const tool::value& v) {
  // Evaluation is tied to this element and the current view, so the stored value itself stays
  // unevaluated and can give another result later.
  html::element_context ec(xcontext(ctx).get_view(), e);
  return value_to_js(ctx, html::eval_css_value(ec, v));
}

JSValue variables(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  JSValueConst object = arg_at(argc, argv, 0);
  html::element_handle e(style_element(self));
  // An object argument means write, and anything else, including no argument, means read. One
  // method thus serves as both getter and setter.
  if (JS_IsObject(object)) {
    set_variables(ctx, e.ptr(), object);
    return JS_UNDEFINED;
  }
  // The result has no prototype, so a variable named "constructor" or "toString" cannot be
  // confused with an inherited member.
  hvalue out = hvalue::adopt(JS_NewObjectProto(ctx, JS_NULL));
  auto put = [&](const html::var_map& vars) {
    for (const html::id_value& item : vars.items()) {
      tool::string name = html::attribute_name_of(item.id);
      JS_SetPropertyStr(ctx, out.get(), name.c_str(), evaluated_to_js(ctx, e.ptr(), item.value));
    }
  };
  // The order decides which value wins: the element's own variables are put second and overwrite
  // computed ones of the same name. If the style has "accent" as red and the element has it as
  // blue, the script sees blue.
  put(current_style_of(ctx, e.ptr()).vars);
  put(e->css_variables());
  // The local handle releases its reference on return, so the caller is given one of its own.
  return out.dup(ctx);
}

JSValue variable(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  JSValueConst value = arg_at(argc, argv, 1);
  tool::ustring name = js_to_wstring(ctx, arg_at(argc, argv, 0));
  html::element_handle e(style_element(self));
  // Only undefined selects reading. Null counts as a value and is written to the variable.
  if (!JS_IsUndefined(value)) {
    tool::value map = tool::value::make_map();
    // A single variable goes through the same map call as a set of them, here with one item.
    map.set_map_item(tool::value::make_string(name.to_slice()), variable_value(ctx, e.ptr(), value));
    e->set_css_variables(xcontext(ctx).get_view(), map);
    return JS_UNDEFINED;
  }
  html::element_context ec(xcontext(ctx).get_view(), e.ptr());
  tool::value found;
  if (!ec.find_variable(tool::to_utf8_bom(name.to_slice(), false), false, found)) return JS_UNDEFINED;
  return evaluated_to_js(ctx, e.ptr(), found);
}

int32_t coordinate_arg(JSContext* ctx, int argc, JSValueConst* argv, int i) {
  int32_t n = 0;
  // A missing or undefined coordinate stays 0. The conversion fails only where JavaScript itself
  // throws, as for a symbol; text such as "abc" converts to 0.
  if (i < argc && !JS_IsUndefined(argv[i]) && JS_ToInt32(ctx, &n, argv[i]) < 0) {
    // The engine's pending exception is taken and freed first, so that it does not remain behind
    // the type error thrown instead.
    JS_FreeValue(ctx, JS_GetException(ctx));
    throw om::type_error("int expected");
  }
  return n;
}

tool::handle<gool::bitmap> picture_of(gool::image* img) {
  // Null, invalid and zero-sized images all count as no picture, which set_cursor treats as a
  // request to remove the cursor.
  if (!img || !img->is_valid()) return nullptr;
  gool::size sz = img->get_size();
  if (sz.width <= 0 || sz.height <= 0) return nullptr;
  if (img->is_bitmap()) return static_cast<gool::bitmap*>(img);
  // An image of another kind is drawn at its own size, and the returned handle keeps the new
  // bitmap alive for the caller.
  return img->render_to_bitmap(nullptr, sz);
}

JSValue set_cursor(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  int32_t y = coordinate_arg(ctx, argc, argv, 2);
  int32_t x = coordinate_arg(ctx, argc, argv, 1);
  // An argument that is not an image object gives no payload, so setCursor(null) takes the removal
  // path below.
  image_payload* given = image_of(arg_at(argc, argv, 0));
  html::element_handle e(style_element(self));
  html::view* v = xcontext(ctx).get_view();
  tool::handle<gool::bitmap> picture = picture_of(given ? given->image.ptr() : nullptr);
  const auto cursor_id = uint32_t(html::css_property_id_scan("cursor"));
  if (picture) {
    tool::handle<gool::cursor> c = gool::cursor::from_bitmap(picture.ptr(), {x, y}, given->url.to_slice());
    // If no cursor can be made from the picture, the property keeps its former value. The
    // coordinates x and y go with the bitmap as the cursor's point.
    if (c) e->set_style_property(v, cursor_id, tool::value::make_resource(c.ptr()));
  } else if (e->runtime_style()) {
    e->clear_style_property(v, cursor_id);
  }
  // The order matters: resources are dropped, the style is computed again, and only then is the
  // hover rechecked, so that the recheck meets the new cursor and not the old one.
  e->drop_style_resources();
  restyled_style(v, e.ptr());
  if (v) v->recheck_hover(true);
  return JS_TRUE;
}

JSValue css_text(JSContext* ctx, JSValueConst self) {
  // Reads the runtime style alone, so values from style sheets do not appear. An element without a
  // runtime style gives an empty string.
  html::style_prop_map* own = style_element(self)->runtime_style();
  tool::ustring text = own ? own->to_css_text() : tool::ustring();
  return wstring_to_js(ctx, text.to_slice());
}

JSValue set_css_text(JSContext* ctx, JSValueConst self, JSValueConst value) {
  // The text is converted before the element is fetched, so script run by the conversion has
  // finished by the time the element is held.
  tool::ustring text = js_to_wstring(ctx, value);
  html::element_handle e(style_element(self));
  e->set_runtime_style_text(xcontext(ctx).get_view(), text.to_slice());
  return JS_UNDEFINED;
}

// Members throw C++ exceptions such as om::type_error, so each is registered through a guarded
// wrapper and not directly. The number after a method's name is its declared argument count, and
// fewer may be passed.
const JSCFunctionListEntry style_member_list[] = {
    entry::string_property("[Symbol.toStringTag]", "Element.Style", JS_PROP_CONFIGURABLE),
    entry::method("getPropertyValue", 1, guarded<style_get_property_value>),
    entry::method("setProperty", 3, guarded<set_property>),
    entry::method("set", 1, guarded<set_properties>),
    entry::method("removeProperties", 0, guarded<remove_properties>),
    entry::method("removeProperty", 1, guarded<remove_property>),
    entry::method("colorOf", 1, guarded<style_color_of>),
    entry::method("pixelsOf", 1, guarded<pixels_of>),
    entry::method("imageOf", 1, guarded<style_image_of>),
    entry::method("variables", 1, guarded<variables>),
    entry::method("variable", 2, guarded<variable>),
    entry::method("setCursor", 3, guarded<set_cursor>),
    entry::getter_setter("cssText", guarded_getter<css_text>, guarded_setter<set_css_text>),
};

}  // namespace

const JSCFunctionListEntry* style_members(int& count) {
  // The count comes from the array itself, so a new entry needs no second change. The array is
  // static, and the returned pointer stays valid.
  count = int(std::size(style_member_list));
  return style_member_list;
}

}  // namespace qjs
