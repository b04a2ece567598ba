/* The module "patched" of the test host: the additions our patches make to QuickJS's native
   interface, reachable from the patches' test scripts. */
#include <string.h>

#include "module_texts.h"
#include "object_records.h"
#include "stored_objects.h"
#include "quickjs.h"

/* Lets a script call engine functions directly and see their answers as plain values: each native
   function converts its arguments, makes the call and turns the result into a number, boolean,
   array or object. Most are single calls; others build a second context, a class with hooks or a
   line recorder and check how the engine treats it. js_init_module_patched declares the export
   names, and init_patched later fills in the functions behind them. Class ids, hook counters and
   the recorder's array are static, so they carry over from one call to the next. */
static JSValue names_stamp(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    return JS_NewBigUint64(ctx, JS_GetOwnNamesStamp(ctx, argv[0]));
}

static JSValue promise_state(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    return JS_NewInt32(ctx, JS_PromiseState(ctx, argv[0]));
}

static JSValue promise_result(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    return JS_PromiseResult(ctx, argv[0]);
}

static JSValue class_name(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    char buf[64];
    /* The name may be written into buf, so it is copied into a script string before the buffer
       goes out of scope. A null name becomes a script null, with no exception. */
    const char *name = JS_GetClassName(JS_GetRuntime(ctx), buf, sizeof(buf), JS_GetClassID(argv[0]));
    return name ? JS_NewString(ctx, name) : JS_NULL;
}

static JSValue typed_array_kind(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    return JS_NewInt32(ctx, JS_GetTypedArrayKind(argv[0]));
}

/* The bytes a view sees, as a plain array of numbers, or false. */
static JSValue view_bytes(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    uint8_t *data;
    size_t size;
    if (!JS_GetViewBytes(argv[0], &data, &size))
        return JS_FALSE;
    JSValue bytes = JS_NewArray(ctx);
    /* The bytes are read as unsigned: one with all bits set arrives as 255, not -1. A view of size
       0 gives an empty array, which a script can tell from the false above. */
    for (size_t i = 0; i < size; i++)
        JS_SetPropertyUint32(ctx, bytes, (uint32_t)i, JS_NewInt32(ctx, data[i]));
    return bytes;
}

static JSValue detach(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    JS_DetachArrayBuffer(ctx, argv[0]);
    return JS_UNDEFINED;
}

static JSValue date_value(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    double ms;
    /* False stands for "no date value". The epoch itself comes back as the number 0, which is also
       falsy, so scripts need a strict comparison to tell the two apart. */
    if (!JS_GetDateValue(argv[0], &ms))
        return JS_FALSE;
    return JS_NewFloat64(ctx, ms);
}

static JSValue new_date(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    double ms;
    if (JS_ToFloat64(ctx, &ms, argv[0]))
        return JS_EXCEPTION;
    return JS_NewDate(ctx, ms);
}

static JSValue dense_count(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    JSValue *values;
    uint32_t count;
    /* Only the count goes to the script; the pointer to the elements is neither followed nor
       freed. An empty dense array answers 0, any value the engine does not report as dense answers
       false. */
    if (!JS_GetDenseArray(argv[0], &values, &count))
        return JS_FALSE;
    return JS_NewUint32(ctx, count);
}

static JSValue same_value(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    return JS_NewBool(ctx, JS_SameValue(ctx, argv[0], argv[1]));
}

static JSValue same_realm(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    /* Realms are compared by context pointer, so a function taken from the global that
       other_global returns answers false here, and one made by the calling script answers true. */
    return JS_NewBool(ctx, JS_GetFunctionRealmOf(ctx, argv[0]) == ctx);
}

/* The global object of a new realm; its functions keep the realm. */
static JSValue other_global(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    JSContext *other = JS_NewContext(JS_GetRuntime(ctx));
    if (!other)
        return JS_EXCEPTION;
    JSValue global = JS_GetGlobalObject(other);
    /* Drops only the reference JS_NewContext gave. The global object was fetched first and has a
       reference of its own, which passes to the script. */
    JS_FreeContext(other);
    return global;
}

/* A name made into a runtime atom and read back; an engine atom answers its own id. */
static JSValue atom_round_trip(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    const char *name = JS_ToCString(ctx, argv[0]);
    if (!name)
        return JS_EXCEPTION;
    JSRuntime *rt = JS_GetRuntime(ctx);
    JSAtom atom = JS_NewAtomRT(rt, name, 0);
    JS_FreeCString(ctx, name);
    char buf[64];
    JSValue result = JS_NewArray(ctx);
    /* The name is copied into a script string while the atom is still held; the atom is released
       only after both entries are made, since its id is compared on the next line. */
    JS_SetPropertyUint32(ctx, result, 0, JS_NewString(ctx, JS_AtomNameRT(rt, buf, sizeof(buf), atom)));
    /* Builtin atoms take the lowest ids, so an id under the count means the name was matched to an
       existing engine atom. "length" gives ["length", true]. */
    JS_SetPropertyUint32(ctx, result, 1, JS_NewBool(ctx, atom < JS_GetBuiltinAtomCount()));
    JS_FreeAtomRT(rt, atom);
    return result;
}

static JSValue length64(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    int64_t len;
    if (JS_GetLength64(ctx, argv[0], &len))
        return JS_EXCEPTION;
    /* Lengths beyond 32 bits survive: 4294967296 does not fit an int, so JS_NewInt64 hands it over
       as a double. */
    return JS_NewInt64(ctx, len);
}

static JSValue eval_at(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    size_t len;
    const char *text = JS_ToCStringLen(ctx, &len, argv[0]);
    int line;
    /* When the text fails to convert, the line is not converted at all, so the first exception
       stays the pending one. JS_FreeCString accepts the null text on that path. */
    if (!text || JS_ToInt32(ctx, &line, argv[1])) {
        JS_FreeCString(ctx, text);
        return JS_EXCEPTION;
    }
    JSValue result = JS_EvalAt(ctx, text, len, "evaluated.js", line, JS_EVAL_TYPE_GLOBAL);
    JS_FreeCString(ctx, text);
    return result;
}

/* Written by count_freed_context and read by context_free_hook_runs, which sets it back to 0 at
   the start of every run. */
static int freed_contexts;

static void count_freed_context(JSRuntime *rt, JSContext *ctx)
{
    /* Reads the mark from the context being freed, so the hook has to run while the context's
       fields are still intact. Contexts without the mark 1 are not counted. */
    if (JS_GetContextDebugged(ctx) == 1)
        freed_contexts++;
}

/* Makes a marked context, holds it twice and lets it go: the hook runs once, at the last release,
   which comes with the collection of the objects of its realm. */
static JSValue context_free_hook_runs(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    freed_contexts = 0;
    JSContext *other = JS_NewContext(JS_GetRuntime(ctx));
    if (!other)
        return JS_EXCEPTION;
    JS_SetContextFreeHook(other, count_freed_context);
    /* Taken before the mark is set, to show that a new context starts at 0. */
    int made_unmarked = JS_GetContextDebugged(other) == 0;
    JS_SetContextDebugged(other, 1);
    /* The references go from 1 to 2 here and back to 1 at the first JS_FreeContext, where the
       count must still be 0. The second JS_FreeContext gives up the last reference held here. */
    JS_DupContext(other);
    JS_FreeContext(other);
    int after_first = freed_contexts;
    JS_FreeContext(other);
    /* The realm's own functions refer back to the context, a cycle that reference counting alone
       cannot release. The collection breaks it, and only then can the count reach 1. */
    JS_RunGC(JS_GetRuntime(ctx));
    return JS_NewBool(ctx, made_unmarked && after_first == 0 && freed_contexts == 1);
}

/* Making an object uses the context's prototypes and shapes, so the job does real work in its
   context instead of merely being called. */
static JSValue touch_context_job(JSContext *ctx, int argc, JSValueConst *argv)
{
    JS_FreeValue(ctx, JS_NewObject(ctx));
    return JS_UNDEFINED;
}

/* Queues a job on a context, lets the context go and collects, then runs the job. */
static JSValue job_outlives_context(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    JSRuntime *rt = JS_GetRuntime(ctx);
    JSContext *other = JS_NewContext(rt);
    if (!other)
        return JS_EXCEPTION;
    /* From here on the queued job is what still needs the context; the release and the collection
       that follow come before it runs. */
    JS_EnqueueJob(other, touch_context_job, 0, NULL);
    JS_FreeContext(other);
    JS_RunGC(rt);
    JSContext *job_ctx;
    int rc;
    /* A positive result means a job ran, 0 that the queue is empty, and a negative one that a job
       threw. The loop drains the queue of the whole runtime, so jobs the calling script queued
       earlier run here too. */
    while ((rc = JS_ExecutePendingJob(rt, &job_ctx)) > 0) {
    }
    return JS_NewBool(ctx, rc == 0);
}

static JSValue throw_assertion(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    const char *message = JS_ToCString(ctx, argv[0]);
    if (!message)
        return JS_EXCEPTION;
    /* The message goes through "%s" so that percent signs in it stay text: "100%d" is reported as
       written. It is formatted during the call, so the string can be freed right after. */
    JS_ThrowAssertionError(ctx, "%s", message);
    JS_FreeCString(ctx, message);
    return JS_EXCEPTION;
}

static JSValue import_from(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    const char *base = JS_ToCString(ctx, argv[0]);
    const char *specifier = base ? JS_ToCString(ctx, argv[1]) : NULL;
    /* If either string fails to convert, the import is not started and the conversion's exception
       is returned. Both frees below accept null. */
    JSValue promise = specifier ? JS_ImportModulePromise(ctx, base, specifier) : JS_EXCEPTION;
    JS_FreeCString(ctx, base);
    JS_FreeCString(ctx, specifier);
    return promise;
}

static JSValue call_stack(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    return JS_GetCallStack(ctx, 0);
}

static JSValue frame_variables(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    int level = 0;
    if (JS_ToInt32(ctx, &level, argv[0]))
        return JS_EXCEPTION;
    return JS_GetFrameVariables(ctx, level);
}

/* The debugger's line hook records [file, line, forced, stack depth] per call in the array given
   to recordLines; null removes the hook. */
static JSValue recorded_lines = JS_UNDEFINED;

static void record_line(JSContext *ctx, JSAtom file, int line, int forced)
{
    JSValue entry = JS_NewArray(ctx);
    /* Code without a file name comes with the null atom and is recorded as a script null. The
       setter takes over each new value, so nothing in the entry is freed here. */
    JS_SetPropertyUint32(ctx, entry, 0, file == JS_ATOM_NULL ? JS_NULL : JS_AtomToString(ctx, file));
    JS_SetPropertyUint32(ctx, entry, 1, JS_NewInt32(ctx, line));
    JS_SetPropertyUint32(ctx, entry, 2, JS_NewBool(ctx, forced));
    JS_SetPropertyUint32(ctx, entry, 3, JS_NewInt32(ctx, JS_GetStackDepth(ctx)));
    /* The current length is the index of the next entry: with two entries recorded, the third goes
       to index 2. The array then owns the entry. */
    int64_t n = 0;
    JS_GetLength64(ctx, recorded_lines, &n);
    JS_SetPropertyUint32(ctx, recorded_lines, (uint32_t)n, entry);
}

static JSValue record_lines(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    JS_FreeValue(ctx, recorded_lines);
    /* The hook fires long after this call has returned, so the array needs a reference of its own.
       It is kept until the next call replaces it. */
    recorded_lines = JS_DupValue(ctx, argv[0]);
    /* Any value that is not an object removes the hook, not just null, so record_line runs only
       while recorded_lines holds an object. */
    JS_SetDebuggerLineHook(ctx, JS_IsObject(argv[0]) ? record_line : NULL);
    return JS_UNDEFINED;
}

static JSValue set_debugged(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    JS_SetContextDebugged(ctx, JS_ToBool(ctx, argv[0]));
    return JS_UNDEFINED;
}

static JSValue stack_depth(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    return JS_NewInt32(ctx, JS_GetStackDepth(ctx));
}

static JSValue closure_variables(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    int level = 0;
    if (JS_ToInt32(ctx, &level, argv[0]))
        return JS_EXCEPTION;
    return JS_GetFrameClosureVariables(ctx, level);
}

/* {exists, isNative, functionName, functionLine, fileName, line} of a frame */
static JSValue frame_function(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    int level = 0;
    JSFrameFunction f;
    if (JS_ToInt32(ctx, &level, argv[0]))
        return JS_EXCEPTION;
    /* Every field of f is read below whatever exists says, so the call has to fill all of them,
       also for a level without a frame. */
    JS_GetFrameFunction(ctx, level, &f);
    JSValue facts = JS_NewObject(ctx);
    JS_SetPropertyStr(ctx, facts, "exists", JS_NewBool(ctx, f.exists));
    JS_SetPropertyStr(ctx, facts, "isNative", JS_NewBool(ctx, f.is_native));
    /* The function name and the file name are already script values. Their references move into
       the result object, so they must not be freed here. */
    JS_SetPropertyStr(ctx, facts, "functionName", f.function_name);
    JS_SetPropertyStr(ctx, facts, "functionLine", JS_NewInt32(ctx, f.function_line));
    JS_SetPropertyStr(ctx, facts, "fileName", f.file_name);
    JS_SetPropertyStr(ctx, facts, "line", JS_NewInt32(ctx, f.line));
    return facts;
}

/* [wide, character codes] of a string as the engine keeps it; false for other values */
static JSValue string_chars(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    const void *chars;
    uint32_t len;
    JS_BOOL wide;
    if (!JS_GetStringChars(argv[0], &chars, &len, &wide))
        return JS_FALSE;
    JSValue codes = JS_NewArray(ctx);
    for (uint32_t i = 0; i < len; i++) {
        /* Narrow strings hold one byte per character and wide ones two, so the pointer is cast by
           that flag. "A" gives [false, [65]]; a character outside the 16-bit range shows up as two
           surrogate codes. */
        uint32_t code = wide ? ((const uint16_t *)chars)[i] : ((const uint8_t *)chars)[i];
        JS_SetPropertyUint32(ctx, codes, i, JS_NewUint32(ctx, code));
    }
    JSValue result = JS_NewArray(ctx);
    JS_SetPropertyUint32(ctx, result, 0, JS_NewBool(ctx, wide));
    JS_SetPropertyUint32(ctx, result, 1, codes);
    return result;
}

static JSValue array_mark(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    return JS_NewInt32(ctx, JS_GetArrayMark(argv[0]));
}

static JSValue set_array_mark(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    int mark;
    if (JS_ToInt32(ctx, &mark, argv[1]))
        return JS_EXCEPTION;
    /* The mark has 16 bits, and the cast keeps the low ones: 65537 is stored as 1 and -1 as 65535. */
    return JS_NewBool(ctx, JS_SetArrayMark(argv[0], (uint16_t)mark));
}

static JSValue same_code(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    return JS_NewBool(ctx, JS_IsSameCode(argv[0], argv[1]));
}

/* evaluates global code under a file name of the script's choosing */
static JSValue eval_named(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    size_t len;
    const char *text = JS_ToCStringLen(ctx, &len, argv[0]);
    /* The name is converted only once the text is, so a failure leaves a single exception pending
       and the code is not evaluated. */
    const char *name = text ? JS_ToCString(ctx, argv[1]) : NULL;
    JSValue result = name ? JS_Eval(ctx, text, len, name, JS_EVAL_TYPE_GLOBAL) : JS_EXCEPTION;
    JS_FreeCString(ctx, text);
    JS_FreeCString(ctx, name);
    return result;
}

/* Runs a script in another context of the runtime that assigns JSX and a text hook there and
   evaluates an element with them: true when it could. */
static JSValue jsx_in_new_context(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    /* The script's value is that of its last expression, the element. Evaluating it calls the JSX
       function assigned just before, so the expected result is 1. */
    static const char assign[] = "JSX = function mine() { return 1; }; JSX_translateText = () => 'x'; <p/>";
    JSContext *other = JS_NewContext(JS_GetRuntime(ctx));
    if (!other)
        return JS_EXCEPTION;
    JS_InitJSXFunction(other);
    JSValue result = JS_Eval(other, assign, sizeof(assign) - 1, "other.js", JS_EVAL_TYPE_GLOBAL);
    /* The tag is checked before the number is read, because an exception or an object carries no
       integer there. */
    int ran = JS_VALUE_GET_TAG(result) == JS_TAG_INT && JS_VALUE_GET_INT(result) == 1;
    JS_FreeValue(other, result);
    JS_FreeContext(other);
    /* The functions the script assigned refer to their realm and the realm to them, so the context
       goes only with a collection. */
    JS_RunGC(JS_GetRuntime(ctx));
    return JS_NewBool(ctx, ran);
}

/* The test classes are made on first use: 0, or -1 when the class cannot be registered. */
static int class_ready(JSContext *ctx, JSClassID *id, const char *name, const JSClassExoticMethods *exotic)
{
    JSRuntime *rt = JS_GetRuntime(ctx);
    /* The id belongs to the process and is allocated once, while registration belongs to a
       runtime. A second runtime therefore keeps the id but still registers the class below. */
    if (!*id)
        JS_NewClassID(id);
    if (JS_IsRegisteredClass(rt, *id))
        return 0;
    /* The definition may live on the stack, but the engine keeps the pointer to the exotic
       methods, so that table must outlast the runtime; the callers pass static ones. The cast only
       drops the const. */
    JSClassDef def = {.class_name = name, .exotic = (JSClassExoticMethods *)exotic};
    return JS_NewClass(rt, *id, &def) ? -1 : 0;
}

/* An object of the class over a new plain object as its prototype. */
static JSValue new_object_over_own_prototype(JSContext *ctx, JSClassID id)
{
    JSValue proto = JS_NewObject(ctx);
    JSValue obj = JS_NewObjectProtoClass(ctx, proto, id);
    /* The object holds its prototype itself, so the local reference can go. Each object has a
       prototype of its own, and changing one leaves the others alone. */
    JS_FreeValue(ctx, proto);
    return obj;
}

/* An object of a plain host class over the prototype given (Object.prototype without one). */
static JSClassID host_class_id;

static JSValue new_host_object(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    if (class_ready(ctx, &host_class_id, "Host", NULL))
        return JS_EXCEPTION;
    /* argc is the count the caller really passed, so a call without arguments, or with something
       other than an object, takes the path below. */
    if (argc > 0 && JS_IsObject(argv[0]))
        return JS_NewObjectProtoClass(ctx, argv[0], host_class_id);
    /* Object is looked up by name at each call, so a script that has replaced the global gets the
       replacement's prototype. */
    JSValue global = JS_GetGlobalObject(ctx);
    JSValue object = JS_GetPropertyStr(ctx, global, "Object");
    JSValue proto = JS_GetPropertyStr(ctx, object, "prototype");
    JSValue obj = JS_NewObjectProtoClass(ctx, proto, host_class_id);
    JS_FreeValue(ctx, proto);
    JS_FreeValue(ctx, object);
    JS_FreeValue(ctx, global);
    return obj;
}

/* Objects whose has and define hooks answer for names starting with "x" and "ro", and leave
   every other name to the ordinary paths; defining a name starting with "d" is counted. */
static JSClassID hooked_class_id;
/* Nothing here sets it back to 0, so a script has to compare the count before and after its own
   defines. */
static int hooked_defines;

static int hooked_name_starts(JSContext *ctx, JSAtom prop, const char *prefix)
{
    const char *name = JS_AtomToCString(ctx, prop);
    /* A name that cannot be converted counts as no match. The prefix itself also matches: "ro" and
       "row" both start with "ro". */
    int starts = name && strncmp(name, prefix, strlen(prefix)) == 0;
    JS_FreeCString(ctx, name);
    return starts;
}

static int hooked_has(JSContext *ctx, JSValueConst obj, JSAtom prop)
{
    /* The answer 1 ends the check without any property behind it: "x1" in the object is true,
       though nothing is stored under that name. */
    return hooked_name_starts(ctx, prop, "x") ? 1 : JS_EXOTIC_CONTINUE;
}

static int hooked_define(JSContext *ctx, JSValueConst obj, JSAtom prop, JSValueConst val, JSValueConst getter,
                         JSValueConst setter, int flags)
{
    /* The comma throws first and then returns -1, which tells the engine that an exception is
       pending. */
    if (hooked_name_starts(ctx, prop, "ro"))
        return JS_ThrowTypeError(ctx, "refused"), -1;
    /* Counting does not replace the define: "data" adds 1 and is then stored the ordinary way. */
    if (hooked_name_starts(ctx, prop, "d"))
        hooked_defines++;
    return JS_EXOTIC_CONTINUE;
}

/* There is no hook for reading, so obj.x1 goes the ordinary way and gives undefined even though
   the has hook says the name is there. */
static const JSClassExoticMethods hooked_exotic = {.has_property = hooked_has, .define_own_property = hooked_define};

static JSValue new_hooked_object(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    if (class_ready(ctx, &hooked_class_id, "Hooked", &hooked_exotic))
        return JS_EXCEPTION;
    return new_object_over_own_prototype(ctx, hooked_class_id);
}

static JSValue hooked_define_count(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    return JS_NewInt32(ctx, hooked_defines);
}

/* Objects whose own-property hook first calls the global function "duringRead" with the name
   (when there is one), then answers names starting with "own" with the name's length; they
   carry the address of read_payload as their opaque. */
static JSClassID read_hooked_class_id;
/* Only its address matters, as a mark any_opaque can recognise; the value is neither set nor read. */
static int read_payload;

/* Runs script in the middle of a property lookup, so the object may have changed by the time the
   answer is made. A duringRead that itself reads from such an object enters this hook again and
   has to stop the recursion itself. */
static int read_hooked_own_property(JSContext *ctx, JSPropertyDescriptor *desc, JSValueConst obj, JSAtom prop)
{
    JSValue global = JS_GetGlobalObject(ctx);
    JSValue during = JS_GetPropertyStr(ctx, global, "duringRead");
    JS_FreeValue(ctx, global);
    if (JS_IsFunction(ctx, during)) {
        JSValue name = JS_AtomToString(ctx, prop);
        JSValue result = JS_Call(ctx, during, JS_UNDEFINED, 1, (JSValueConst *)&name);
        JS_FreeValue(ctx, name);
        /* An error thrown by duringRead becomes the result of the lookup: -1 leaves it pending,
           and the function is released first. */
        if (JS_IsException(result)) {
            JS_FreeValue(ctx, during);
            return -1;
        }
        JS_FreeValue(ctx, result);
    }
    JS_FreeValue(ctx, during);
    /* 0 means there is no such own property, and the lookup goes on to the prototype. */
    if (!hooked_name_starts(ctx, prop, "own"))
        return 0;
    /* The engine passes a null descriptor when it only asks whether the property exists. Otherwise
       "own" gets the value 3 and "ownName" 7, as a plain writable property without accessors. */
    if (desc) {
        const char *name = JS_AtomToCString(ctx, prop);
        desc->flags = JS_PROP_C_W_E;
        desc->value = JS_NewInt32(ctx, name ? (int)strlen(name) : 0);
        desc->getter = JS_UNDEFINED;
        desc->setter = JS_UNDEFINED;
        JS_FreeCString(ctx, name);
    }
    return 1;
}

static const JSClassExoticMethods read_hooked_exotic = {.get_own_property = read_hooked_own_property};

static JSValue new_read_hooked_object(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    if (class_ready(ctx, &read_hooked_class_id, "ReadHooked", &read_hooked_exotic))
        return JS_EXCEPTION;
    JSValue obj = new_object_over_own_prototype(ctx, read_hooked_class_id);
    /* The opaque is the address of a static variable, so the class needs no finalizer to release
       it. */
    if (!JS_IsException(obj))
        JS_SetOpaque(obj, &read_payload);
    return obj;
}

/* [whether the value has a class, "payload" when its opaque is read_payload's address, true
   for another opaque, null for none] */
static JSValue any_opaque(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    /* Starts at a nonzero value, so that a 0 seen below can only have been written by the call. */
    JSClassID class_id = 1;
    void *opaque = JS_GetAnyOpaque(argv[0], &class_id);
    JSValue answer = JS_NewArray(ctx);
    JS_SetPropertyUint32(ctx, answer, 0, JS_NewBool(ctx, class_id != 0 && class_id == JS_GetClassID(argv[0])));
    JS_SetPropertyUint32(ctx, answer, 1,
                         opaque == &read_payload ? JS_NewString(ctx, "payload") : opaque ? JS_TRUE : JS_NULL);
    return answer;
}

static JSValue set_operators(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    return JS_SetOperatorSet(ctx, argv[0], argv[1]) ? JS_EXCEPTION : JS_UNDEFINED;
}

static JSValue forty_two(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    return JS_NewInt32(ctx, 42);
}

/* In a new context, a set made from native code before the operator intrinsics exist: once
   they are added, "+" between two objects of the set runs the set's function. */
static JSValue operators_before_intrinsics(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    JSContext *other = JS_NewContext(JS_GetRuntime(ctx));
    if (!other)
        return JS_EXCEPTION;
    JSValue proto = JS_NewObject(other), ops = JS_NewObject(other);
    /* The operator's function ignores its operands and answers 42, a value that adding two plain
       objects would not produce. */
    JS_SetPropertyStr(other, ops, "+", JS_NewCFunction(other, forty_two, "+", 2));
    int made = JS_SetOperatorSet(other, proto, ops) == 0;
    /* This has to come after JS_SetOperatorSet, as the order is what is being checked: the set
       must still work once the intrinsics arrive. */
    JS_AddIntrinsicOperators(other);
    JSValue global = JS_GetGlobalObject(other);
    JS_SetPropertyStr(other, global, "early", JS_NewObjectProto(other, proto));
    JS_FreeValue(other, global);
    static const char text[] = "early + early";
    JSValue sum = JS_Eval(other, text, sizeof(text) - 1, "early.js", JS_EVAL_TYPE_GLOBAL);
    /* Without the operator set, adding the two objects would join their texts into a string, and
       the tag check would fail. */
    int ran = JS_VALUE_GET_TAG(sum) == JS_TAG_INT && JS_VALUE_GET_INT(sum) == 42;
    JS_FreeValue(other, sum);
    JS_FreeValue(other, ops);
    JS_FreeValue(other, proto);
    JS_FreeContext(other);
    return JS_NewBool(ctx, made && ran);
}

/* The number is the function's length. QuickJS fills missing arguments with undefined up to it,
   which is why the functions read argv without checking argc; it must cover the highest index a
   function reads. */
static const JSCFunctionListEntry patched_functions[] = {
    JS_CFUNC_DEF("arrayMark", 1, array_mark),
    JS_CFUNC_DEF("setArrayMark", 2, set_array_mark),
    JS_CFUNC_DEF("sameCode", 2, same_code),
    JS_CFUNC_DEF("evalNamed", 2, eval_named),
    JS_CFUNC_DEF("jsxInNewContext", 0, jsx_in_new_context),
    JS_CFUNC_DEF("jobOutlivesContext", 0, job_outlives_context),
    JS_CFUNC_DEF("namesStamp", 1, names_stamp),
    JS_CFUNC_DEF("promiseState", 1, promise_state),
    JS_CFUNC_DEF("promiseResult", 1, promise_result),
    JS_CFUNC_DEF("className", 1, class_name),
    JS_CFUNC_DEF("typedArrayKind", 1, typed_array_kind),
    JS_CFUNC_DEF("viewBytes", 1, view_bytes),
    JS_CFUNC_DEF("detach", 1, detach),
    JS_CFUNC_DEF("dateValue", 1, date_value),
    JS_CFUNC_DEF("newDate", 1, new_date),
    JS_CFUNC_DEF("denseCount", 1, dense_count),
    JS_CFUNC_DEF("sameValue", 2, same_value),
    JS_CFUNC_DEF("sameRealm", 1, same_realm),
    JS_CFUNC_DEF("otherGlobal", 0, other_global),
    JS_CFUNC_DEF("atomRoundTrip", 1, atom_round_trip),
    JS_CFUNC_DEF("length64", 1, length64),
    JS_CFUNC_DEF("evalAt", 2, eval_at),
    JS_CFUNC_DEF("contextFreeHookRuns", 0, context_free_hook_runs),
    JS_CFUNC_DEF("throwAssertion", 1, throw_assertion),
    JS_CFUNC_DEF("importFrom", 2, import_from),
    JS_CFUNC_DEF("callStack", 0, call_stack),
    JS_CFUNC_DEF("frameVariables", 1, frame_variables),
    JS_CFUNC_DEF("recordLines", 1, record_lines),
    JS_CFUNC_DEF("setDebugged", 1, set_debugged),
    JS_CFUNC_DEF("stackDepth", 0, stack_depth),
    JS_CFUNC_DEF("closureVariables", 1, closure_variables),
    JS_CFUNC_DEF("frameFunction", 1, frame_function),
    JS_CFUNC_DEF("stringChars", 1, string_chars),
    JS_CFUNC_DEF("newHookedObject", 0, new_hooked_object),
    JS_CFUNC_DEF("newHostObject", 1, new_host_object),
    JS_CFUNC_DEF("newReadHookedObject", 0, new_read_hooked_object),
    JS_CFUNC_DEF("anyOpaque", 1, any_opaque),
    JS_CFUNC_DEF("hookedDefineCount", 0, hooked_define_count),
    JS_CFUNC_DEF("setOperators", 2, set_operators),
    JS_CFUNC_DEF("operatorsBeforeIntrinsics", 0, operators_before_intrinsics),
};

static int init_patched(JSContext *ctx, JSModuleDef *m)
{
    /* Takes the same four lists that js_init_module_patched declares; a list added to one place
       has to be added to the other, since a value can be set only for a declared name. */
    return JS_SetModuleExportList(ctx, m, patched_functions,
                                  sizeof(patched_functions) / sizeof(patched_functions[0])) ||
           JS_SetModuleExportList(ctx, m, module_text_functions, module_text_function_count) ||
           JS_SetModuleExportList(ctx, m, stored_object_functions, stored_object_function_count) ||
           JS_SetModuleExportList(ctx, m, object_record_functions, object_record_function_count);
}

/* Declares the names only, so that imports can be linked; the values follow when the engine runs
   init_patched. When the module cannot be made, null is returned and nothing is declared. */
JSModuleDef *js_init_module_patched(JSContext *ctx, const char *name)
{
    JSModuleDef *m = JS_NewCModule(ctx, name, init_patched);
    if (m) {
        JS_AddModuleExportList(ctx, m, patched_functions,
                               sizeof(patched_functions) / sizeof(patched_functions[0]));
        JS_AddModuleExportList(ctx, m, module_text_functions, module_text_function_count);
        JS_AddModuleExportList(ctx, m, stored_object_functions, stored_object_function_count);
        JS_AddModuleExportList(ctx, m, object_record_functions, object_record_function_count);
    }
    return m;
}
