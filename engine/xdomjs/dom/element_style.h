// Element.Style: the style of one element as scripts see it. Reads come from the computed
// style, writes go to the element's runtime style; every CSS property is also a property of
// the object, under its CSS name or its camel-case name.
#pragma once

#include "quickjs.h"

namespace html {
class element;
class style;
class view;
}  // namespace html

namespace qjs {

// The class's own-property hook: an accessor for every name that gives a CSS property.
extern const JSClassExoticMethods style_exotic_methods;

// The prototype with its members, and the constructor "Style" on Element (not global).
void register_element_style(JSContext* ctx);

// A new Style object over the element; null for none.
JSValue element_style_to_js(JSContext* ctx, html::element* e);

// The element of a Style object; throws om::type_error "Element was deleted" for a Style
// object without one and for every other value.
html::element* style_element(JSValueConst self);
// The element's computed style for the view (none: its document's), pending restyles run first.
const html::style& restyled_style(html::view* v, html::element* e);
// The same for the context's view.
const html::style& current_style_of(JSContext* ctx, html::element* e);

// The member table of the prototype, in order.
const JSCFunctionListEntry* style_members(int& count);

}  // namespace qjs
