// The functions of the environment module "@env" (the table is in env_module.cpp).
#pragma once

#include "quickjs.h"
#include "tool/text/slice.h"
#include "tool/text/string.h"

namespace qjs::env {

using function = JSValue(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);

// env_names.cpp: the locale, the user's and the machine's names, the argument list.
function language, country, user_name, machine_name, domain_name, arguments;
// env_paths.cpp: the home folder and the standard folders, as paths and as file URLs.
function home, home_url, path, path_url;
// env_variables.cpp: environment variables.
function variable;
// env_processes.cpp: documents opened by the shell and programs started.
function launch, exec;

// The strings as a script array of strings, in order.
JSValue to_js_string_array(JSContext* ctx, tool::slice<tool::ustring> strings);

}  // namespace qjs::env
