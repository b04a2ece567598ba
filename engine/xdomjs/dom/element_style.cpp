// The Style class and its named CSS properties: a name that gives a CSS property is an own
// accessor of every Style object (hidden from enumeration), whose getter reads the computed
// value and whose setter writes the runtime style; other names go on to the prototype.
#include "xdomjs/dom/element_style.h"

#include "html/dom/element.h"
#include "html/markup/css_property_names.h"
#include "html/style/style_property.h"
#include "html/view/view.h"
#include "xdomjs/dom/element_members.h"
#include "xdomjs/dom/style_names.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/dom_classes.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {

html::element* style_element(JSValueConst self) {
  auto* e = static_cast<html::element*>(payload_of(self, dom_class::style));
  if (!e) throw om::type_error("Element was deleted");
  return e;
}

const html::style& restyled_style(html::view* v, html::element* e) {
  // What a script changed a moment ago is read back restyled.
  if (v && v->restyle_root.ptr()) v->style_restyle_root();
  return *e->ensure_style(v);
}

const html::style& current_style_of(JSContext* ctx, html::element* e) { return restyled_style(xcontext(ctx).get_view(), e); }

namespace {

JSValue named_get(JSContext* ctx, JSValueConst self, int, JSValueConst*, int id) {
  return binding_call(ctx, [&] {
    html::element* e = style_element(self);
    return value_to_js(ctx, html::get_style_property(current_style_of(ctx, e), uint32_t(id)));
  });
}

JSValue named_set(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv, int id) {
  return binding_call(ctx, [&] {
    tool::ustring text = js_to_wstring(ctx, arg_at(argc, argv, 0));
    html::element_handle e(style_element(self));
    tool::string name = html::css_property_name_of(id);
    html::element::style_text item{uint32_t(id), name.to_slice(), text.to_slice()};
    e->set_style_texts(xcontext(ctx).get_view(), {&item, 1});
    return JS_UNDEFINED;
  });
}

int style_own_property(JSContext* ctx, JSPropertyDescriptor* desc, JSValueConst, JSAtom atom) {
  hvalue key = hvalue::adopt(JS_AtomToValue(ctx, atom));
  if (!JS_IsString(key.get())) return 0;  // symbols and indexes name no property
  const char* name = JS_ToCString(ctx, key.get());
  if (!name) return -1;
  int32_t id = camel_css_property_id(tool::chars(name));
  JS_FreeCString(ctx, name);
  if (id < 0) return 0;
  if (desc) {
    desc->flags = JS_PROP_GETSET;
    desc->value = JS_UNDEFINED;
    desc->getter = JS_NewCFunctionMagic(ctx, named_get, "style::getter", 0, JS_CFUNC_generic_magic, id);
    desc->setter = JS_NewCFunctionMagic(ctx, named_set, "style::setter", 1, JS_CFUNC_generic_magic, id);
  }
  return 1;
}

}  // namespace

const JSClassExoticMethods style_exotic_methods = {
    .get_own_property = style_own_property,
};

JSValue element_style_to_js(JSContext* ctx, html::element* e) {
  if (!e) return JS_NULL;
  return new_dom_object(ctx, dom_class::style, e);
}

JSValue element_member::style(JSContext* ctx, JSValueConst self) {
  if (JS_IsNull(self)) return JS_NULL;
  return element_style_to_js(ctx, element_this(ctx, self));
}

void register_element_style(JSContext* ctx) {
  int count = 0;
  const JSCFunctionListEntry* members = style_members(count);
  make_class_prototype(ctx, dom_class::style, dom_class::count, members, count);
  hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
  hvalue element = hvalue::adopt(JS_GetPropertyStr(ctx, global.get(), "Element"));
  make_class_constructor_on(ctx, element.get(), "Style", dom_class::style, "Style", construct_unbound_of<dom_class::style>,
                            JS_PROP_CONFIGURABLE);
}

}  // namespace qjs
