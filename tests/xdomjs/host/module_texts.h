/* Modules the patches' scripts define from text, and the native module interface on them, for
   the module "patched" of the test host. */
#ifndef VELKO_TEST_HOST_MODULE_TEXTS_H
#define VELKO_TEST_HOST_MODULE_TEXTS_H

#include "quickjs.h"

extern const JSCFunctionListEntry module_text_functions[];
extern const int module_text_function_count;

/* Whether a text is defined for the name; when it is, *m is the module compiled from it, or
   NULL with the compile error pending. */
int load_module_text(JSContext *ctx, const char *name, JSModuleDef **m);

#endif
