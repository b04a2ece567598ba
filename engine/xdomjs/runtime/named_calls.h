// Calls of script functions from native code by name: a global function a dotted name reaches
// from the global object, or a method of an element's script object. Arguments go in as copies
// converted to script values; the result comes back converted to a value.
#pragma once

#include "html/dom/element.h"
#include "tool/text/slice.h"
#include "tool/value/value.h"

namespace qjs {

class context;

enum class call_end { no_function, returned, threw };

// How a function that threw answers: its error as an error string in out, or reported through
// the context's exception report (out then unchanged). Without an out it is always reported.
enum class on_throw { error_into_out, report };

call_end call_global_named(context& c, const char* name, tool::slice<tool::value> args, tool::value* out,
                           on_throw thrown);
call_end call_element_method(context& c, html::element* e, const char* name, tool::slice<tool::value> args,
                             tool::value* out, on_throw thrown);

// Evaluates text as global code under "<eval>", with this = the element's script object when
// an element is given; a thrown error is reported. False when it threw; out (when given)
// receives the result otherwise.
bool eval_for_host(context& c, tool::chars text, html::element* self, tool::value* out);

}  // namespace qjs
