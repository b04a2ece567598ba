// Values, classes, atoms and modules as the exported queries see them.
import * as patched from "patched";
function assert(ok, message) {
    if (!ok) throw new Error("assertion failed: " + message);
}

const classes = [
    [[], "Array"], [new Date(0), "Date"], [new Uint8Array(1), "Uint8Array"],
    [new DataView(new ArrayBuffer(1)), "DataView"], [Promise.resolve(), "Promise"], [5, null],
];
for (const [value, name] of classes)
    assert(patched.className(value) === name, "class of " + name + ": " + patched.className(value));

const kinds = [
    [new Uint8ClampedArray(1), 0], [new Int8Array(1), 1], [new Uint8Array(1), 2], [new Int16Array(1), 3],
    [new Uint16Array(1), 4], [new Int32Array(1), 5], [new Uint32Array(1), 6], [new BigInt64Array(1), 7],
    [new BigUint64Array(1), 8], [new Float32Array(1), 9], [new Float64Array(1), 10],
    [new DataView(new ArrayBuffer(1)), 11], [new ArrayBuffer(1), -1], [[1], -1],
];
for (const [value, kind] of kinds)
    assert(patched.typedArrayKind(value) === kind, "kind of " + value.constructor.name);

const buffer = new Uint8Array([1, 2, 3, 4, 5]).buffer;
assert(patched.viewBytes(new Uint8Array(buffer, 1, 3)).join() === "2,3,4", "a typed array's window");
assert(patched.viewBytes(new DataView(buffer, 3)).join() === "4,5", "a DataView's window");
assert(patched.viewBytes({}) === false, "a plain object has no bytes");
const detached = new ArrayBuffer(8);
const views = [new Uint8Array(detached), new DataView(detached)];
patched.detach(detached);
for (const view of views)
    assert(patched.viewBytes(view) === false, "a detached " + view.constructor.name + " gives false");

assert(patched.dateValue(new Date(86400000)) === 86400000, "a Date's time value");
assert(Number.isNaN(patched.dateValue(new Date(NaN))), "an invalid Date's time value");
assert(patched.dateValue(42) === false, "a number is not a Date");
const made = patched.newDate(1e12);
assert(made instanceof Date && made.getTime() === 1e12, "a Date made natively");
assert(Number.isNaN(patched.newDate(9e15).getTime()), "a time beyond the range is clipped to NaN");

assert(patched.denseCount([1, 2, 3]) === 3, "a dense array");
const holes = [1, , 3];
assert(patched.denseCount(holes) === false, "an array with a hole");
assert(patched.denseCount({ length: 1 }) === false, "an array-like");

const sames = [[NaN, NaN, true], [0, -0, false], ["a", "a", true], [{}, {}, false]];
for (const [a, b, same] of sames)
    assert(patched.sameValue(a, b) === same, "SameValue(" + a + ", " + b + ")");
assert(patched.sameRealm(() => 1), "a function of this realm");

const [own, ownBuiltIn] = patched.atomRoundTrip("velkoRuntimeAtom");
assert(own === "velkoRuntimeAtom" && !ownBuiltIn, "a runtime atom reads back");
const [builtIn, isBuiltIn] = patched.atomRoundTrip("length");
assert(builtIn === "length" && isBuiltIn, "an engine atom is built in");

assert(patched.length64({ length: 2 ** 40 }) === 2 ** 40, "a length beyond 32 bits");
assert(patched.length64({ length: -1 }) === 0, "a negative length is 0");
