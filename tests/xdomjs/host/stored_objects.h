/* A store of objects kept in memory, for the module "patched" of the test host: its objects carry
   storage slots, so that a script sees which engine paths load them and mark them modified. */
#ifndef VELKO_TEST_HOST_STORED_OBJECTS_H
#define VELKO_TEST_HOST_STORED_OBJECTS_H

#include "quickjs.h"

extern const JSCFunctionListEntry stored_object_functions[];
extern const int stored_object_function_count;

/* lets the records go, before the runtime is freed */
void free_stored_records(JSRuntime *rt);

#endif
