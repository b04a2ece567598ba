// Native code throws errors of the assertion kind: Errors named "Assertion failed", which no
// global constructor makes.
import * as patched from "patched";

function check(ok, what) {
    if (!ok) throw new Error("assertion failed: " + what);
}

let caught = null;
try {
    patched.throwAssertion("the values differ");
} catch (e) {
    caught = e;
}
check(caught instanceof Error, "an Error is thrown");
check(caught.name === "Assertion failed", "its name is the kind's");
check(caught.message === "the values differ", "its message is the native text");
check(String(caught) === "Assertion failed: the values differ", "its text");
check(!("Assertion failed" in globalThis), "no global constructor");
check(typeof AggregateError === "function" && typeof InternalError === "function", "the other kinds keep theirs");
