/* The floor of the host-call benchmark: the unpatched QuickJS library calling one script
   function with JS_Call from C. It reads a count n per line and answers, per line, the
   microseconds of its thread's CPU time that its loop of add(i, 1) took (the clock the
   benchmark reads on its side too, so that time lost to other programs on a busy machine
   counts on neither), or -1 when the results did not sum as they should. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "quickjs.h"

static const char source[] = "function add(a, b) { return a + b; }";

static long long cpu_ns(void) {
  struct timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

int main(void) {
  JSRuntime* rt = JS_NewRuntime();
  JSContext* ctx = JS_NewContext(rt);
  JS_FreeValue(ctx, JS_Eval(ctx, source, strlen(source), "<peer>", JS_EVAL_TYPE_GLOBAL));
  JSValue global = JS_GetGlobalObject(ctx);
  JSValue add = JS_GetPropertyStr(ctx, global, "add");
  char line[64];
  while (fgets(line, sizeof line, stdin)) {
    int n = atoi(line), i;
    long long sum = 0, started = cpu_ns();
    for (i = 0; i < n; ++i) {
      JSValue args[2] = {JS_NewInt32(ctx, i), JS_NewInt32(ctx, 1)};
      JSValue r = JS_Call(ctx, add, global, 2, args);
      int32_t v = 0;
      JS_ToInt32(ctx, &v, r);
      JS_FreeValue(ctx, r);
      sum += v;
    }
    long long expected = (long long)n * (n - 1) / 2 + n;
    printf("%lld\n", sum == expected ? (cpu_ns() - started) / 1000 : -1);
    fflush(stdout);
  }
  JS_FreeValue(ctx, add);
  JS_FreeValue(ctx, global);
  JS_FreeContext(ctx);
  JS_FreeRuntime(rt);
  return 0;
}
