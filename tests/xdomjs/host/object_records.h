/* Object records counted by the test host: every script runs with its runtime's objects taken from
   these functions, and the host fails when a record was not given back, or with another size. */
#ifndef VELKO_TEST_HOST_OBJECT_RECORDS_H
#define VELKO_TEST_HOST_OBJECT_RECORDS_H

#include "quickjs.h"

extern const JSCFunctionListEntry object_record_functions[];
extern const int object_record_function_count;

/* before the runtime makes its first object */
void count_object_records(JSRuntime *rt);
/* after the runtime is freed: 0 when every record came back with its size, else 1 (reported) */
int object_records_unbalanced(void);

#endif
