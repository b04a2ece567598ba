// A read asks the receiver's own-property hook on the reader's own reference: the hook may drop
// every other one. A prototype's hook runs on a reference of its own, and the read goes on from
// the prototype's prototype, held before the prototype is let go, so that dropping the prototype
// meanwhile is safe. An object's opaque comes with its class in one call.
import * as patched from "patched";

function check(ok, what) {
    if (!ok) throw new Error("assertion failed: " + what);
}

let reader = patched.newReadHookedObject();
check(reader.own === 3 && reader.owner === 5 && reader.other === undefined, "the hook answers its names");
check(reader.toString() === "[object Object]", "other names read on through the prototype");
globalThis.duringRead = () => { reader = null; };
const held = reader;
let got = held.ownName;
check(got === 7 && reader === null, "the receiver's hook drops another reference");
reader = patched.newReadHookedObject();
got = reader.ownLast;
check(got === 7 && reader === null, "the receiver's hook drops the variable read from");

// The walk goes on past a hook that answered nothing, from the prototype it asked.
for (const name of ["ownY", "other"]) {
    let proto = patched.newReadHookedObject();
    const child = Object.create(proto);
    proto = null;
    globalThis.duringRead = () => { Object.setPrototypeOf(child, null); };
    const value = child[name];
    check(value === (name === "ownY" ? 4 : undefined) && Object.getPrototypeOf(child) === null,
          "a prototype's hook drops the prototype, reading " + name);
}
// A chain of hooked prototypes deeper than the native stack ends in the stack overflow error.
let deep = patched.newReadHookedObject();
for (let i = 0; i < 5000; ++i) {
    const next = patched.newReadHookedObject();
    Object.setPrototypeOf(next, deep);
    deep = next;
}
let deepRead;
try {
    deepRead = deep.missing;
} catch (e) {
    deepRead = e instanceof InternalError && e.message;
}
check(deepRead === undefined || deepRead === "stack overflow", "a deep chain of hooks: " + deepRead);
deep = null;
globalThis.duringRead = () => { throw new Error("refused"); };
let thrown = null;
try {
    patched.newReadHookedObject().other;
} catch (e) {
    thrown = e.message;
}
check(thrown === "refused", "a hook's error is the read's");
delete globalThis.duringRead;

const cases = [
    ["an object with an opaque", patched.newReadHookedObject(), [true, "payload"]],
    ["a host object without one", patched.newHostObject(), [true, null]],
    ["a function", function f() {}, [true, null]],
    ["an array", [1, 2], [true, null]],
    ["a plain object", {}, [true, null]],
    ["a number", 5, [false, null]],
    ["undefined", undefined, [false, null]],
];
for (const [what, value, expected] of cases) {
    const [classed, opaque] = patched.anyOpaque(value);
    check(classed === expected[0] && opaque === expected[1], what + ": " + classed + ", " + opaque);
}
