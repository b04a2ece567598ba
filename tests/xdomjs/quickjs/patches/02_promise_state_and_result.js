// The state and result of promises, read from native code.
import * as patched from "patched";

function assert(ok, message) {
    if (!ok) throw new Error("assertion failed: " + message);
}

const rejected = Promise.reject(new Error("no"));
rejected.catch(() => {});
const cases = [
    [new Promise(() => {}), 0, undefined, "pending"],
    [Promise.resolve(42), 1, 42, "fulfilled"],
    [rejected, 2, "no", "rejected"],
    [{ then() {} }, -1, undefined, "a thenable is not a promise"],
    [7, -1, undefined, "a number is not a promise"],
];
for (const [promise, state, result, name] of cases) {
    assert(patched.promiseState(promise) === state, name + ": state " + patched.promiseState(promise));
    const got = patched.promiseResult(promise);
    assert((got instanceof Error ? got.message : got) === result, name + ": result " + got);
}
