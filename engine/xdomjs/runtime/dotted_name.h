// Names that native code hands in to reach a script value: identifiers joined by ".", such
// as "Math.max" or "app.handlers.onSave". They are looked up property by property and never
// evaluated, so a name that came from outside cannot run script.
#pragma once

#include "quickjs.h"
#include "tool/containers/array.h"
#include "tool/text/slice.h"

namespace qjs {

// True when the name is one or more identifiers (letters, digits, "_" and "$", not starting
// with a digit) joined by single dots.
bool is_dotted_name(tool::chars name);

// The atoms of a dotted name's identifiers in order, each with a reference the caller frees
// (free_atom_path); false, with the path left empty, for a text that is no dotted name or an
// engine out of memory.
bool intern_dotted_name(JSContext* ctx, tool::chars name, tool::array<JSAtom>& path);
void free_atom_path(JSRuntime* rt, tool::array<JSAtom>& path);

// The value the path reaches from root, read property by property; undefined for an empty path
// or a path through something that is not an object, and the exception marker (the error
// pending) when a getter on the way threw.
JSValue resolve_atom_path(JSContext* ctx, JSValueConst root, tool::slice<JSAtom> path);

// The same for a name's text; undefined for a text that is no dotted name.
JSValue resolve_dotted_name(JSContext* ctx, JSValueConst root, tool::chars name);

}  // namespace qjs
