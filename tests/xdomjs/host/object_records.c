/* Object records from counting functions: the patch that lets an embedding give the records of
   objects is used by every script the host runs, and "patched.objectRecords()" tells a script
   how many were taken and given back so far. */
#include <stdio.h>
#include <stdlib.h>

#include "object_records.h"

static size_t taken, given, record_size, wrong_sizes;

static void *take_record(size_t size)
{
    if (!record_size)
        record_size = size;
    ++taken;
    return malloc(size);
}

static void give_record(void *record, size_t size)
{
    ++given;
    if (size != record_size)
        ++wrong_sizes;
    free(record);
}

void count_object_records(JSRuntime *rt)
{
    static const JSObjectRecordFunctions counted = {take_record, give_record};
    JS_SetObjectRecordFunctions(rt, &counted);
}

int object_records_unbalanced(void)
{
    if (taken == given && !wrong_sizes)
        return 0;
    fprintf(stderr, "object records: %zu taken, %zu given back, %zu with another size\n", taken, given,
            wrong_sizes);
    return 1;
}

static JSValue object_records(JSContext *ctx, JSValueConst this_val, int argc, JSValueConst *argv)
{
    JSValue counts = JS_NewObject(ctx);
    JS_SetPropertyStr(ctx, counts, "taken", JS_NewInt64(ctx, (int64_t)taken));
    JS_SetPropertyStr(ctx, counts, "given", JS_NewInt64(ctx, (int64_t)given));
    return counts;
}

const JSCFunctionListEntry object_record_functions[] = {
    JS_CFUNC_DEF("objectRecords", 0, object_records),
};
const int object_record_function_count = sizeof(object_record_functions) / sizeof(object_record_functions[0]);
