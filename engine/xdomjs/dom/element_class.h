// The classes every element a script sees belongs to: "Element", and "SVGElement",
// "HTMLTemplateElement" and "DocumentFragment" below it, made in each document context over the
// Node class; their constructors, Element.create, the short members of the three related
// classes and the Element class's property hooks.
#pragma once

#include "quickjs.h"

namespace qjs {

// Element objects' hooks: their own properties include their controls' script interfaces, a
// handler property named after a known event is always present, and defining "onsizechange" or
// "onvisibilitychange" makes the element observed for those events.
extern const JSClassExoticMethods element_exotic_methods;

// The four classes with their prototypes, constructors and members (Node's must exist); the
// three below Element are made by it, each with its own short table.
void init_element_class(JSContext* ctx);
void init_svg_element_class(JSContext* ctx);
void init_template_element_class(JSContext* ctx);
void init_fragment_class(JSContext* ctx);

}  // namespace qjs
