/* The store keeps each object's record as a plain object or array of its own, by id. A load
   copies the record into the object; a write copies the object back into the record and empties
   the object, as a store does once it has written an object out. */
#include "stored_objects.h"

#define MAX_RECORDS 256

static JSValue records[MAX_RECORDS];
/* the live object of each record, without a reference, as a store maps them */
static JSValue objects[MAX_RECORDS];
static uint32_t record_count;
static int loads;
static int releases;

static void load_record(JSContext *ctx, JSValueConst obj);
static void release_record(JSRuntime *rt, JSStorageSlot *slot);

static const JSStorageHooks hooks = {load_record, release_record};
static JSStorageOwner store = {&hooks};

static int copy_own(JSContext *ctx, JSValueConst to, JSValueConst from)
{
    JSPropertyEnum *names;
    uint32_t count;
    if (JS_GetOwnPropertyNames(ctx, &names, &count, from, JS_GPN_STRING_MASK | JS_GPN_ENUM_ONLY))
        return -1;
    int rc = 0;
    for (uint32_t i = 0; i < count && rc == 0; i++) {
        JSValue v = JS_GetProperty(ctx, from, names[i].atom);
        rc = JS_IsException(v) || JS_SetProperty(ctx, to, names[i].atom, v) < 0 ? -1 : 0;
    }
    for (uint32_t i = 0; i < count; i++)
        JS_FreeAtom(ctx, names[i].atom);
    js_free(ctx, names);
    return rc;
}

static void load_record(JSContext *ctx, JSValueConst obj)
{
    const JSStorageSlot *slot = JS_GetStorageSlot(obj);
    loads++;
    JS_SetStorageSlot(ctx, obj, &store, slot->id, JS_STORAGE_LOADING);
    if (copy_own(ctx, obj, records[slot->id]))
        JS_FreeValue(ctx, JS_GetException(ctx));
    JS_SetStorageSlot(ctx, obj, &store, slot->id, JS_STORAGE_LOADED);
}

static void release_record(JSRuntime *rt, JSStorageSlot *slot)
{
    objects[slot->id] = JS_UNDEFINED;
    releases++;
}

/* stored(record): a new unloaded object of the record's kind (array or plain object) */
static JSValue stored(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    if (record_count == MAX_RECORDS)
        return JS_ThrowRangeError(ctx, "the store is full");
    int is_array = JS_IsArray(ctx, argv[0]);
    JSValue obj = is_array ? JS_NewArray(ctx) : JS_NewObject(ctx);
    if (JS_IsException(obj))
        return obj;
    if (!JS_SetStorageSlot(ctx, obj, &store, record_count, JS_STORAGE_UNLOADED)) {
        JS_FreeValue(ctx, obj);
        return JS_EXCEPTION;
    }
    objects[record_count] = obj;
    records[record_count++] = JS_DupValue(ctx, argv[0]);
    return obj;
}

static JSValue storage_state(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    const JSStorageSlot *slot = JS_GetStorageSlot(argv[0]);
    return JS_NewInt32(ctx, slot ? (int)slot->state : JS_STORAGE_NONE);
}

/* write(obj): the object's properties or elements become its record; it is emptied and
   unloaded, which drops the reference a modified object holds to itself */
static JSValue write_out(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    const JSStorageSlot *slot = JS_GetStorageSlot(argv[0]);
    if (!slot)
        return JS_ThrowTypeError(ctx, "not a stored object");
    uint32_t id = slot->id;
    JSValue record = JS_IsArray(ctx, argv[0]) ? JS_NewArray(ctx) : JS_NewObject(ctx);
    if (JS_IsException(record) || copy_own(ctx, record, argv[0])) {
        JS_FreeValue(ctx, record);
        return JS_EXCEPTION;
    }
    JS_FreeValue(ctx, records[id]);
    records[id] = record;
    JS_SetStorageSlot(ctx, argv[0], &store, id, JS_STORAGE_LOADING);
    if (JS_IsArray(ctx, argv[0]))
        JS_SetPropertyStr(ctx, argv[0], "length", JS_NewInt32(ctx, 0));
    JS_SetStorageSlot(ctx, argv[0], &store, id, JS_STORAGE_UNLOADED);
    return JS_UNDEFINED;
}

static JSValue record_of(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    const JSStorageSlot *slot = JS_GetStorageSlot(argv[0]);
    return slot ? JS_DupValue(ctx, records[slot->id]) : JS_UNDEFINED;
}

static JSValue id_of(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    const JSStorageSlot *slot = JS_GetStorageSlot(argv[0]);
    return slot ? JS_NewUint32(ctx, slot->id) : JS_UNDEFINED;
}

/* the live object of an id, undefined once it was freed */
static JSValue object_of(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    uint32_t id;
    if (JS_ToUint32(ctx, &id, argv[0]) || id >= record_count)
        return JS_UNDEFINED;
    return JS_DupValue(ctx, objects[id]);
}

static JSValue forget(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    JS_SetStorageSlot(ctx, argv[0], NULL, 0, JS_STORAGE_NONE);
    return JS_UNDEFINED;
}

static JSValue counts(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    JSValue result = JS_NewObject(ctx);
    JS_SetPropertyStr(ctx, result, "loads", JS_NewInt32(ctx, loads));
    JS_SetPropertyStr(ctx, result, "releases", JS_NewInt32(ctx, releases));
    return result;
}

static JSValue run_gc(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    JS_RunGC(JS_GetRuntime(ctx));
    return JS_UNDEFINED;
}

void free_stored_records(JSRuntime *rt)
{
    for (uint32_t i = 0; i < record_count; i++)
        JS_FreeValueRT(rt, records[i]);
    record_count = 0;
}

const JSCFunctionListEntry stored_object_functions[] = {
    JS_CFUNC_DEF("stored", 1, stored),
    JS_CFUNC_DEF("storageState", 1, storage_state),
    JS_CFUNC_DEF("writeOut", 1, write_out),
    JS_CFUNC_DEF("recordOf", 1, record_of),
    JS_CFUNC_DEF("idOf", 1, id_of),
    JS_CFUNC_DEF("objectOf", 1, object_of),
    JS_CFUNC_DEF("forget", 1, forget),
    JS_CFUNC_DEF("storeCounts", 0, counts),
    JS_CFUNC_DEF("collect", 0, run_gc),
};
const int stored_object_function_count = sizeof(stored_object_functions) / sizeof(stored_object_functions[0]);
