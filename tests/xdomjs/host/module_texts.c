/* Module texts by name, kept for the life of the process, so that a script can build a module
   graph (cycles included) that imports resolve by name; and the native calls on modules:
   compile, evaluate, and the bytecode of a module written and read back. */
#include "module_texts.h"

#include <stdlib.h>
#include <string.h>

typedef struct module_text {
    struct module_text *next;
    char *name;
    char *source;
    size_t length;
} module_text;

static module_text *texts;

static const module_text *find_text(const char *name)
{
    for (const module_text *t = texts; t; t = t->next)
        if (!strcmp(t->name, name))
            return t;
    return NULL;
}

int load_module_text(JSContext *ctx, const char *name, JSModuleDef **m)
{
    const module_text *t = find_text(name);
    if (!t)
        return 0;
    JSValue compiled = JS_Eval(ctx, t->source, t->length, name, JS_EVAL_TYPE_MODULE | JS_EVAL_FLAG_COMPILE_ONLY);
    *m = JS_IsException(compiled) ? NULL : JS_VALUE_GET_PTR(compiled);
    JS_FreeValue(ctx, compiled);
    return 1;
}

/* (name, source): later imports of the name load the source. */
static JSValue define_module(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    size_t length;
    const char *name = JS_ToCString(ctx, argv[0]);
    const char *source = name ? JS_ToCStringLen(ctx, &length, argv[1]) : NULL;
    module_text *t = source ? calloc(1, sizeof(*t)) : NULL;
    if (t) {
        t->name = strdup(name);
        t->source = strndup(source, length);
        t->length = length;
        t->next = texts;
        texts = t;
    }
    JS_FreeCString(ctx, name);
    JS_FreeCString(ctx, source);
    return t ? JS_UNDEFINED : JS_EXCEPTION;
}

static JSValue compile_text(JSContext *ctx, JSValueConst *argv, int flags)
{
    size_t length;
    const char *source = JS_ToCStringLen(ctx, &length, argv[0]);
    const char *name = source ? JS_ToCString(ctx, argv[1]) : NULL;
    JSValue result = name ? JS_Eval(ctx, source, length, name, JS_EVAL_TYPE_MODULE | flags) : JS_EXCEPTION;
    JS_FreeCString(ctx, source);
    JS_FreeCString(ctx, name);
    return result;
}

/* (source, name): true when the text compiles as a module; its error otherwise. */
static JSValue compile_module(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    JSValue compiled = compile_text(ctx, argv, JS_EVAL_FLAG_COMPILE_ONLY);
    if (JS_IsException(compiled))
        return compiled;
    JS_FreeValue(ctx, compiled);
    return JS_TRUE;
}

/* (source, name): what evaluating the module answers. */
static JSValue eval_module(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    return compile_text(ctx, argv, 0);
}

/* (source, name): the module's bytecode, in an ArrayBuffer. */
static JSValue module_bytecode(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    JSValue compiled = compile_text(ctx, argv, JS_EVAL_FLAG_COMPILE_ONLY);
    if (JS_IsException(compiled))
        return compiled;
    size_t size;
    uint8_t *bytes = JS_WriteObject(ctx, &size, compiled, JS_WRITE_OBJ_BYTECODE);
    JS_FreeValue(ctx, compiled);
    if (!bytes)
        return JS_EXCEPTION;
    JSValue buffer = JS_NewArrayBufferCopy(ctx, bytes, size);
    js_free(ctx, bytes);
    return buffer;
}

/* (ArrayBuffer): reads a module's bytecode and evaluates it. */
static JSValue eval_bytecode(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    size_t size;
    uint8_t *bytes = JS_GetArrayBuffer(ctx, &size, argv[0]);
    if (!bytes)
        return JS_EXCEPTION;
    JSValue module = JS_ReadObject(ctx, bytes, size, JS_READ_OBJ_BYTECODE);
    if (JS_IsException(module))
        return module;
    if (JS_ResolveModule(ctx, module) < 0) {
        JS_FreeValue(ctx, module);
        return JS_EXCEPTION;
    }
    return JS_EvalFunction(ctx, module);
}

const JSCFunctionListEntry module_text_functions[] = {
    JS_CFUNC_DEF("defineModule", 2, define_module),
    JS_CFUNC_DEF("compileModule", 2, compile_module),
    JS_CFUNC_DEF("evalModule", 2, eval_module),
    JS_CFUNC_DEF("moduleBytecode", 2, module_bytecode),
    JS_CFUNC_DEF("evalBytecode", 1, eval_bytecode),
};
const int module_text_function_count = sizeof(module_text_functions) / sizeof(module_text_functions[0]);
