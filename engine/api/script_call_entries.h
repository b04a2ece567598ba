// The function table's calls into scripts: global functions of a window's or an element's
// document by dotted name (never evaluated), element methods, and evaluation of host text.
#pragma once

#include <cstdint>

#include "api/trovex_api.h"

namespace engine_api {

// 1 when the function ran and returned; 0 for an unknown window, no script context, a name
// that reaches no function, or a call that threw (reported, out unchanged).
int32_t call_global_function(trovex_window window, const char* name, uint32_t argc, const trovex_value* argv,
                             trovex_value* out);
// 1 when the document had a script context and the text ran without throwing; else 0.
int32_t evaluate_in_window(trovex_window window, const trovex_wchar* text, uint32_t length, trovex_value* out);
// 2 bad handle, 4 missing name or arguments, 3 no view, 5 no document or no such function;
// else 0, with a thrown error as an error string in out.
int32_t element_script_method(trovex_handle element, const char* name, const trovex_value* argv, uint32_t argc,
                              trovex_value* out);
int32_t element_global_function(trovex_handle element, const char* name, const trovex_value* argv, uint32_t argc,
                                trovex_value* out);
// 2, 4 (text missing), 3; 5 when the script threw (reported); else 0.
int32_t element_evaluate(trovex_handle element, const trovex_wchar* text, uint32_t length, trovex_value* out);

}  // namespace engine_api
