/* Runs one QuickJS test script under the patched engine, as the engine's own test programs run
   it: the std and os modules, "--bignum" for the bignum tests, and tests/bjson.c answering
   imports of "bjson.so", and the module "patched" for our patches' scripts, whose module texts
   answer imports of their names. Exits 0 when the script and its jobs finish without an
   exception and, for a module, its evaluation is fulfilled. */
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "cutils.h"
#include "quickjs-libc.h"
#include "module_texts.h"
#include "object_records.h"
#include "stored_objects.h"

JSModuleDef *js_init_module_bjson(JSContext *ctx, const char *module_name);
JSModuleDef *js_init_module_patched(JSContext *ctx, const char *module_name);

static JSModuleDef *load_module(JSContext *ctx, const char *name, void *opaque)
{
    size_t len = strlen(name);
    static const char bjson[] = "bjson.so";
    if (len >= sizeof(bjson) - 1 && !strcmp(name + len - (sizeof(bjson) - 1), bjson))
        return js_init_module_bjson(ctx, name);
    JSModuleDef *m;
    if (load_module_text(ctx, name, &m))
        return m;
    return js_module_loader(ctx, name, opaque);
}

static JSContext *new_context(JSRuntime *rt, int bignum)
{
    JSContext *ctx = JS_NewContext(rt);
    if (!ctx)
        return NULL;
    if (bignum) {
        JS_AddIntrinsicBigFloat(ctx);
        JS_AddIntrinsicBigDecimal(ctx);
        JS_AddIntrinsicOperators(ctx);
        JS_EnableBignumExt(ctx, TRUE);
    }
    JS_InitJSXFunction(ctx);
    js_init_module_std(ctx, "std");
    js_init_module_os(ctx, "os");
    js_init_module_patched(ctx, "patched");
    return ctx;
}

/* Runs the script; a module leaves the promise of its evaluation in *completion. */
static int run_file(JSContext *ctx, const char *filename, JSValue *completion)
{
    size_t len;
    uint8_t *buf = js_load_file(ctx, &len, filename);
    if (!buf) {
        fprintf(stderr, "cannot read %s\n", filename);
        return 1;
    }
    int flags = JS_DetectModule((const char *)buf, len) ? JS_EVAL_TYPE_MODULE : JS_EVAL_TYPE_GLOBAL;
    JSValue val;
    if (flags == JS_EVAL_TYPE_MODULE) {
        val = JS_Eval(ctx, (const char *)buf, len, filename, flags | JS_EVAL_FLAG_COMPILE_ONLY);
        if (!JS_IsException(val)) {
            js_module_set_import_meta(ctx, val, TRUE, TRUE);
            val = JS_EvalFunction(ctx, val);
        }
    } else {
        val = JS_Eval(ctx, (const char *)buf, len, filename, flags);
    }
    js_free(ctx, buf);
    int failed = JS_IsException(val);
    if (failed)
        js_std_dump_error(ctx);
    else if (flags == JS_EVAL_TYPE_MODULE)
        *completion = JS_DupValue(ctx, val);
    JS_FreeValue(ctx, val);
    return failed;
}

/* A module whose evaluation was rejected, or never settled, fails the test. */
static int check_completion(JSContext *ctx, JSValueConst completion)
{
    if (JS_IsUndefined(completion))
        return 0;
    int state = JS_PromiseState(ctx, completion);
    if (state == JS_PROMISE_REJECTED) {
        JS_Throw(ctx, JS_PromiseResult(ctx, completion));
        js_std_dump_error(ctx);
    } else if (state == JS_PROMISE_PENDING) {
        fprintf(stderr, "the module's evaluation never settled\n");
    }
    return state != JS_PROMISE_FULFILLED;
}

/* Runs the pending jobs; a job that throws fails the test. */
static int run_jobs(JSRuntime *rt)
{
    JSContext *job_ctx;
    int rc;
    while ((rc = JS_ExecutePendingJob(rt, &job_ctx)) > 0) {
    }
    if (rc < 0 && job_ctx)
        js_std_dump_error(job_ctx);
    return rc < 0;
}

/* The scripts recurse deeply, and what a level costs depends on the build: the limit is taken
   from the thread's stack, as the engine takes it, rather than QuickJS's default of 256 KB. */
static void set_stack_limit(JSRuntime *rt)
{
    pthread_attr_t attr;
    void *low = NULL;
    size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attr) != 0)
        return;
    pthread_attr_getstack(&attr, &low, &size);
    pthread_attr_destroy(&attr);
    char *here = __builtin_frame_address(0);
    if (here <= (char *)low || here > (char *)low + size)
        return;
    size_t below = here - (char *)low;
    JS_UpdateStackTop(rt);
    JS_SetMaxStackSize(rt, below - below / 4);
}

int main(int argc, char **argv)
{
    int bignum = 0;
    int arg = 1;
    if (arg < argc && !strcmp(argv[arg], "--bignum")) {
        bignum = 1;
        arg++;
    }
    if (arg >= argc) {
        fprintf(stderr, "usage: quickjs-test-host [--bignum] file.js\n");
        return 2;
    }
    JSRuntime *rt = JS_NewRuntime();
    count_object_records(rt);
    set_stack_limit(rt);
    js_std_init_handlers(rt);
    JSContext *ctx = new_context(rt, bignum);
    JS_SetModuleLoaderFunc(rt, NULL, load_module, NULL);
    js_std_add_helpers(ctx, argc - arg, argv + arg);
    JSValue completion = JS_UNDEFINED;
    int failed = run_file(ctx, argv[arg], &completion);
    if (!failed)
        failed = run_jobs(rt);
    if (!failed)
        js_std_loop(ctx);
    if (!failed)
        failed = check_completion(ctx, completion);
    JS_FreeValue(ctx, completion);
    js_std_free_handlers(rt);
    free_stored_records(rt);
    JS_FreeContext(ctx);
    JS_FreeRuntime(rt);
    return object_records_unbalanced() || failed;
}
