// Graphics.Text. An object holds one reference to the layout the view made for it, or none when
// the context had no view; "width(w)" and "height(h)" answer new objects over the same layout.
// Lengths cross in CSS pixels: device values over the view's scale, and back.
#include "xdomjs/values/text_class.h"

#include <algorithm>
#include <cmath>

#include "html/dom/document.h"
#include "html/markup/attribute_names.h"
#include "html/markup/css_property_names.h"
#include "html/style/style_prop_list.h"
#include "html/view/view.h"
#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/dom_classes.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"
#include "xdomjs/values/resource_class_frame.h"
#include "xdomjs/values/text_layout_access.h"

namespace qjs {
namespace text_parts {
namespace {

// Must remain a single object: registration stores the class id in it, and text_layout_of
// recognises Text objects by that id.
resource_class text_class{.class_name = "Graphics.Text", .constructor_name = "GraphicsText", .property = "Text"};

// Throws the same error for a foreign value and for a Text made without a view, since
// text_layout_of gives null for both. The reference returned is borrowed and holds only while the
// script object keeps its layout.
gool::text_layout& this_text(JSValueConst self) {
  gool::text_layout* t = text_layout_of(self);
  if (!t) throw om::type_error("Graphics.Text expected");
  return *t;
}

// An element given as the host: an object of the Element, SVG element, template or Document
// class that still has its element.
html::element* host_argument(JSContext* ctx, JSValueConst v) {
  if (!JS_IsObject(v)) return nullptr;
  JSClassID id = JS_GetClassID(v);
  // The class is checked first, so element_of is asked only about values of these four classes.
  for (dom_class c : {dom_class::element, dom_class::svg_element, dom_class::template_element, dom_class::document})
    if (id == class_id_of(c)) return element_of(ctx, v);
  return nullptr;
}

JSValue construct_text(JSContext* ctx, JSValueConst new_target, int argc, JSValueConst* argv) {
  xcontext xc(ctx);
  // The document is the host unless an element is given. The second argument is either a class
  // name, which leaves this host in place, or an element, which replaces it and leaves the class
  // name empty.
  html::element* host = xc.get_document();
  tool::ustring class_name;
  // The count is tested before argv[0] is touched, so a call without arguments reaches the throw
  // below without reading past the list.
  bool readable = (argc == 1 || argc == 2) && JS_IsString(argv[0]);
  if (readable && argc == 2) {
    if (JS_IsString(argv[1])) class_name = js_to_wstring(ctx, argv[1]);
    else if (html::element* e = host_argument(ctx, argv[1])) host = e;
    else readable = false;
  }
  if (!readable) throw om::type_error("wrong text initialization parameters");
  html::view* v = xc.get_view();
  tool::handle<gool::text_layout> made;
  // Without a view made stays null and the object is still created, only empty; its members then
  // throw from this_text.
  if (v) made = v->create_text_layout(js_to_wstring(ctx, argv[0]).to_slice());
  if (made) made->set_class_and_host(host, class_name.to_slice());
  // The new object adds its own reference, so the layout outlives the local handle.
  return new_resource_object(ctx, text_class, made.ptr(), new_target);
}

JSValue device_lengths_to_js(JSContext* ctx, std::initializer_list<float> device) {
  float scale = text_scale(ctx);
  // There is room for three lengths and no check, so callers may pass at most three. At a scale of
  // 1.5, a device length of 150 comes out as 100.
  float css[3] = {};
  size_t n = 0;
  for (float d : device) css[n++] = d / scale;
  return float_array_to_js(ctx, tool::slice<float>(css, n));
}

// A length argument given as a number, in device pixels; false when absent or of another kind.
bool device_length_arg(JSContext* ctx, int argc, JSValueConst* argv, float& out) {
  double css;
  // Only a real number counts: a string such as "100" is refused, and "width" and "height" then
  // answer their measures instead of setting anything. On false, out is not written.
  if (argc < 1 || !JS_IsNumber(argv[0]) || JS_ToFloat64(ctx, &css, argv[0])) return false;
  out = float(css) * text_scale(ctx);
  return true;
}

JSValue text_lines(JSContext* ctx, JSValueConst self) { return JS_NewUint32(ctx, this_text(self).line_count()); }

JSValue text_chars(JSContext* ctx, JSValueConst self) { return wstring_to_js(ctx, this_text(self).get_text()); }

JSValue set_text_chars(JSContext* ctx, JSValueConst self, JSValueConst value) {
  // The receiver is checked before the value is converted, so a wrong "this" throws without
  // running any script conversion of the value. The other setters keep the same order.
  gool::text_layout& t = this_text(self);
  t.set_text(js_to_wstring(ctx, value).to_slice());
  return JS_UNDEFINED;
}

// Null when the layout has no inner block or the block has no runtime style; the "font" and
// "style" getters then answer an empty string.
const html::style_prop_map* inline_style(gool::text_layout& t) {
  html::element* block = inner_block(t);
  return block ? block->runtime_style() : nullptr;
}

// A declared value as written: the shorthand keeps its words as a list.
tool::ustring declared_text(const tool::value& v) {
  if (!v.is_array()) return v.to_string();
  tool::ustring text;
  for (const tool::value& item : v.array_items()) {
    // The space goes in only once there is text, so the items 12px and serif become "12px serif"
    // with none at the front.
    if (!text.is_empty()) text.append(u' ');
    text.append(item.to_string());
  }
  return text;
}

JSValue text_font(JSContext* ctx, JSValueConst self) {
  static const uint32_t font_id = uint32_t(html::css_property_id_scan("font"));
  tool::ustring text;
  // The loop runs to the end, so the last declaration with the font id wins. Only that id is
  // compared; a style without it gives an empty string.
  if (const html::style_prop_map* own = inline_style(this_text(self)))
    for (const html::id_value& d : own->properties)
      if (d.id == font_id) text = declared_text(d.value);
  return wstring_to_js(ctx, text.to_slice());
}

JSValue set_text_font(JSContext* ctx, JSValueConst self, JSValueConst value) {
  gool::text_layout& t = this_text(self);
  // The value becomes an ordinary declaration, "bold 12px serif" turning into "font:bold 12px
  // serif", and takes the same path as the "style" setter.
  tool::ustring declaration(u"font:");
  declaration.append(js_to_wstring(ctx, value));
  t.set_style_text(declaration.to_slice());
  return JS_UNDEFINED;
}

JSValue text_style(JSContext* ctx, JSValueConst self) {
  const html::style_prop_map* own = inline_style(this_text(self));
  // The slice points into the temporary text, which lives until the end of this statement; keeping
  // the slice in a variable would leave it dangling.
  return wstring_to_js(ctx, own ? own->to_css_text().to_slice() : tool::wchars());
}

JSValue set_text_style(JSContext* ctx, JSValueConst self, JSValueConst value) {
  gool::text_layout& t = this_text(self);
  t.set_style_text(js_to_wstring(ctx, value).to_slice());
  return JS_UNDEFINED;
}

JSValue text_class_name(JSContext* ctx, JSValueConst self) {
  html::element* block = inner_block(this_text(self));
  tool::ustring name;
  // Without a block the name stays empty, and the getter answers an empty string instead of
  // throwing.
  if (block) block->attributes.try_get(html::attribute::id_class, name);
  return wstring_to_js(ctx, name.to_slice());
}

JSValue set_text_class_name(JSContext* ctx, JSValueConst self, JSValueConst value) {
  gool::text_layout& t = this_text(self);
  t.set_class(js_to_wstring(ctx, value).to_slice());
  return JS_UNDEFINED;
}

// Without a width: the minimal, maximal and used widths; with one: laid out for it.
JSValue text_width(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  gool::text_layout& t = this_text(self);
  float w;
  if (device_length_arg(ctx, argc, argv, w)) {
    // The width is set on the shared layout itself, so the receiver and every other object over it
    // see the change too; the object returned is a second holder, not a copy.
    t.set_width(w);
    return new_resource_object(ctx, text_class, &t);
  }
  // The layout is brought up to date before the widths are read. The minimal width is 0 when this
  // reports false, and a negative one is raised to 0.
  bool has_lines = t.ensure_layout();
  float min_width = has_lines ? std::max(t.min_content_width(), 0.0f) : 0.0f;
  return device_lengths_to_js(ctx, {min_width, t.max_content_width(), t.box_size().width});
}

// Without a height: the content and used heights; with one: the block given it.
JSValue text_height(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  gool::text_layout& t = this_text(self);
  float h;
  if (device_length_arg(ctx, argc, argv, h)) {
    // Heights are cut to whole device pixels, widths are not: 33.5 at a scale of 1.5 is 50.25 and
    // is set as 50.
    t.set_height(std::trunc(h));
    return new_resource_object(ctx, text_class, &t);
  }
  return device_lengths_to_js(ctx, {t.content_height(), t.box_size().height});
}

// The line the argument names; false for one that is not laid out.
bool laid_out_line(JSContext* ctx, gool::text_layout& t, int argc, JSValueConst* argv, gool::text_line_metrics& out) {
  int32_t n = js_to_int(ctx, arg_at(argc, argv, 0));
  // The sign is tested before the cast, which would otherwise turn -1 into a huge index. Valid
  // lines run from 0 to line_count() - 1, and out is written only for those.
  if (n < 0 || uint32_t(n) >= t.line_count()) return false;
  out = t.line_metrics(n);
  return true;
}

JSValue text_line_measures(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  gool::text_layout& t = this_text(self);
  gool::text_line_metrics m;
  // An unknown line gives an empty array rather than an exception, so scripts can tell it by its
  // length.
  if (!laid_out_line(ctx, t, argc, argv, m)) return JS_NewArray(ctx);
  return device_lengths_to_js(ctx, {m.top, m.height, m.baseline});
}

JSValue text_line_chars(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  gool::text_layout& t = this_text(self);
  gool::text_line_metrics m;
  tool::wchars text = t.get_text();
  // The order matters: m is filled only when laid_out_line succeeds, so its first position may be
  // read only after that test.
  if (!laid_out_line(ctx, t, argc, argv, m) || m.first >= text.length) return JS_NewString(ctx, "");
  // The line's length is cut to what the text still has: with 10 characters, a line starting at 8
  // with length 5 yields 2. The check above keeps the subtraction from wrapping.
  return wstring_to_js(ctx, tool::wchars(text.start + m.first, std::min<size_t>(m.length, text.length - m.first)));
}

// The handlers throw C++ exceptions, so a new one needs its guarded wrapper like those here. The
// table stays at namespace scope because QuickJS may create the functions from its entries later
// than the registration.
const JSCFunctionListEntry text_members[] = {
    entry::string_property("[Symbol.toStringTag]", "Graphics.Text", JS_PROP_CONFIGURABLE),
    entry::getter("lines", guarded_getter<text_lines>),
    entry::getter_setter("chars", guarded_getter<text_chars>, guarded_setter<set_text_chars>),
    entry::getter_setter("font", guarded_getter<text_font>, guarded_setter<set_text_font>),
    entry::getter_setter("style", guarded_getter<text_style>, guarded_setter<set_text_style>),
    entry::getter_setter("class", guarded_getter<text_class_name>, guarded_setter<set_text_class_name>),
    entry::method("width", 1, guarded<text_width>),
    entry::method("height", 1, guarded<text_height>),
    entry::method("lineMetrics", 1, guarded<text_line_measures>),
    entry::method("lineChars", 1, guarded<text_line_chars>),
};

}  // namespace
}  // namespace text_parts

void text_class_register(JSContext* ctx, JSValueConst graphics_namespace) {
  // The kind is left at its default, so the constructor works only with "new".
  register_resource_class(ctx, graphics_namespace, text_parts::text_class, text_parts::text_members,
                          guarded<text_parts::construct_text>);
}

gool::text_layout* text_layout_of(JSValueConst v) {
  // The downcast holds because the objects of this class are created here with a text_layout or
  // with null; storing another resource type under text_class would break it.
  return static_cast<gool::text_layout*>(resource_of(v, text_parts::text_class));
}

}  // namespace qjs
