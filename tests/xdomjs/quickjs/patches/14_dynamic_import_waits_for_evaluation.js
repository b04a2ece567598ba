// import() and imports from native code answer the namespace once the module's evaluation is
// done, and reject with the error of a module that fails after an await.
import * as patched from "patched";

function assert(ok, message) {
    if (!ok) throw new Error("assertion failed: " + message);
}

patched.defineModule("d/slow", "export let ready = false; await null; await null; ready = true;");
patched.defineModule("d/fails", "await null; throw new RangeError('after await');");
const ns = await import("d/slow");
assert(ns.ready === true, "import() waits for the module's top-level await");
const native = await patched.importFrom("", "d/slow");
assert(native === ns, "native code gets the same namespace");
const failure = await import("d/fails").then(() => null, e => e);
assert(failure instanceof RangeError && failure.message === "after await", "import() rejects with the error: " + failure);
const again = await import("d/fails").then(() => null, e => e);
assert(again === failure, "a second import() rejects with the same error");
