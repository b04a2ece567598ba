// A context's free hook runs once, at its last release, and sees the debugged mark.
import * as patched from "patched";

if (!patched.contextFreeHookRuns())
    throw new Error("assertion failed: the free hook runs once at the last release");
